// A small self-propelled scene object (a decoy, a drifting prop): it moves `speed` metres along
// its nose every rendered frame, so its path depends on the frame rate, and is gone 4 s after
// it starts.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class MoveForward : public Behaviour {
 public:
  static constexpr float kLifeTime = 4;  // [s]

  float speed = 0;  // [m per frame]

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<MoveForward>& t);
};

}  // namespace sw::game
