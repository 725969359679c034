// The enemy's homing missile: it goes after the scene's "Player" from the moment it starts,
// aiming a little above it, and loses it once the player gets out of its forward cone. A
// seeking one then hunts TargetTag objects in front of it.
#pragma once

#include "game/hostiles/MissileMover.h"

namespace sw::game {

class MoverGuideMissile : public MissileMover {
 public:
  MoverGuideMissile() : MissileMover(Guidance::Enemy) {}
  void Start() override;
  static void Describe(TypeInfo<MoverGuideMissile>& t) { DescribeMissile(t); }
};

}  // namespace sw::game
