// The missile of the player's guided-missile launcher: the launcher hands it the locked target.
// It aims 2 m along the target's own up and keeps it while the target itself stays in its
// forward cone.
#pragma once

#include "game/hostiles/MissileMover.h"

namespace sw::game {

class MoverMYMissile : public MissileMover {
 public:
  MoverMYMissile() : MissileMover(Guidance::Player) {}
  bool TakesLockedTarget() const override { return true; }
  static void Describe(TypeInfo<MoverMYMissile>& t) { DescribeMissile(t); }
};

}  // namespace sw::game
