#include "game/aircraft/BulletUI.h"

#include "engine/core/World.h"
#include "game/aircraft/PlayerControl.h"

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

void BulletUI::Describe(TypeInfo<BulletUI>& t) {
  t.Field("player", &BulletUI::player);
}

}  // namespace sw::game
