// The gun's fire button. Needs `player` set in the scene.
#pragma once

#include "game/aircraft/FireButton.h"

namespace sw::game {

class BulletUI : public FireButton {
 public:
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  static void Describe(TypeInfo<BulletUI>&) {}

 protected:
  const WeaponLauncher* launcher(const PlayerControl& jet) const override;
};

}  // namespace sw::game
