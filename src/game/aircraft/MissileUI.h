// The missiles' fire button. Without a `player` (the jet already lost) it does nothing.
#pragma once

#include "game/aircraft/FireButton.h"

namespace sw::game {

class MissileUI : public FireButton {
 public:
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  static void Describe(TypeInfo<MissileUI>&) {}

 protected:
  const WeaponLauncher* launcher(const PlayerControl& jet) const override;
};

}  // namespace sw::game
