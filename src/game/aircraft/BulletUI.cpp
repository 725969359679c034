#include "game/aircraft/BulletUI.h"

#include "engine/core/World.h"
#include "game/aircraft/PlayerControl.h"
#include "engine/ui/Text.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

namespace {
PlayerControl* Jet(const Ref<GameObject>& player) {
  GameObject* p = player.get();
  return p ? p->GetComponent<PlayerControl>() : nullptr;
}
}  // namespace

void BulletUI::OnPointerDown(const PointerEvent&) {
  if (PlayerControl* jet = Jet(player)) jet->EnableShootBullet();
}

void BulletUI::OnPointerUp(const PointerEvent&) {
  if (PlayerControl* jet = Jet(player)) jet->DisableShootBullet();
}

void BulletUI::Update() {
  GameObject* p = player.get();
  auto* jet = p ? p->GetComponent<PlayerControl>() : nullptr;
  if (jet) label_.Show(ammoText.get(), jet->b_WeaponLauncher.get());
}

void BulletUI::Describe(TypeInfo<BulletUI>& t) {
  t.Field("player", &BulletUI::player).Field("ammoText", &BulletUI::ammoText);
}

}  // namespace sw::game
