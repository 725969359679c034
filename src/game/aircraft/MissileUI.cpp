#include "game/aircraft/MissileUI.h"

#include "engine/core/World.h"
#include "game/aircraft/PlayerControl.h"

namespace sw::game {

void MissileUI::OnPointerDown(const PointerEvent&) {
  if (GameObject* p = player.get())
    if (auto* jet = p->GetComponent<PlayerControl>()) jet->EnableShootMissile();
}

void MissileUI::OnPointerUp(const PointerEvent&) {
  if (GameObject* p = player.get())
    if (auto* jet = p->GetComponent<PlayerControl>()) jet->DisableShootMissile();
}

void MissileUI::Describe(TypeInfo<MissileUI>& t) {
  t.Field("player", &MissileUI::player);
}

}  // namespace sw::game
