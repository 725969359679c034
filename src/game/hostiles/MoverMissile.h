// An unguided rocket: flies straight along its nose with random jitter, never turns (its spin
// is stopped every step) and detonates at the end of its life.
#pragma once

#include "game/hostiles/MissileMover.h"

namespace sw::game {

class MoverMissile : public MissileMover {
 public:
  MoverMissile() : MissileMover(Guidance::None) {}
  static void Describe(TypeInfo<MoverMissile>& t) { DescribeMissile(t); }
};

}  // namespace sw::game
