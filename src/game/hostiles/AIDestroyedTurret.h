// A piece of a destroyed turret's wreck: thrown upward once as it appears, then left to physics.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class AIDestroyedTurret : public Behaviour {
 public:
  static constexpr float kThrow = 100;  // [N] up, for one physics step

  void Start() override;
  static void Describe(TypeInfo<AIDestroyedTurret>&) {}
};

}  // namespace sw::game
