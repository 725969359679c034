/*
 * Ties the homing missile's button to the jet: pointer down raises the missile flag, pointer up
 * lowers it, and the launcher read is m_WeaponLauncher.
 */
#include "game/aircraft/MissileUI.h"

#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

void MissileUI::OnPointerDown(const PointerEvent&) {
  if (PlayerControl* pc = jet()) pc->EnableShootMissile();
}

void MissileUI::OnPointerUp(const PointerEvent&) {
  if (PlayerControl* pc = jet()) pc->DisableShootMissile();
}

const WeaponLauncher* MissileUI::launcher(const PlayerControl& pc) const {
  return pc.m_WeaponLauncher.get();
}

}  // namespace sw::game
