/*
 * Turns press and release of the gun's button into the start and stop of bullet fire on the jet's
 * PlayerControl; without a jet, neither does anything.
 */
#include "game/aircraft/BulletUI.h"

#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

void BulletUI::OnPointerDown(const PointerEvent&) {
  if (PlayerControl* pc = jet()) pc->EnableShootBullet();
}

void BulletUI::OnPointerUp(const PointerEvent&) {
  if (PlayerControl* pc = jet()) pc->DisableShootBullet();
}

const WeaponLauncher* BulletUI::launcher(const PlayerControl& pc) const {
  return pc.b_WeaponLauncher.get();
}

}  // namespace sw::game
