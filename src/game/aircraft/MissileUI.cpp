#include "game/aircraft/MissileUI.h"

#include "engine/core/World.h"
#include "game/aircraft/PlayerControl.h"
#include "engine/ui/Text.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

void MissileUI::OnPointerDown(const PointerEvent&) {
  if (GameObject* p = player.get())
    if (auto* jet = p->GetComponent<PlayerControl>()) jet->EnableShootMissile();
}

void MissileUI::OnPointerUp(const PointerEvent&) {
  if (GameObject* p = player.get())
    if (auto* jet = p->GetComponent<PlayerControl>()) jet->DisableShootMissile();
}

void MissileUI::Update() {
  GameObject* p = player.get();
  auto* jet = p ? p->GetComponent<PlayerControl>() : nullptr;
  if (jet) label_.Show(ammoText.get(), jet->m_WeaponLauncher.get());
}

void MissileUI::Describe(TypeInfo<MissileUI>& t) {
  t.Field("player", &MissileUI::player).Field("ammoText", &MissileUI::ammoText);
}

}  // namespace sw::game
