// The homing missile's fire button. Without a `player` (the jet already lost) it does nothing.
#pragma once

#include "game/aircraft/FireButton.h"

namespace sw::game {

class MissileUI : public FireButton {
 public:
  MissileUI() : FireButton(Weapon::Missile) {}
  static void Describe(TypeInfo<MissileUI>&) {}
};

}  // namespace sw::game
