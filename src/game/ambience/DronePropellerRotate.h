// Spins a propeller at 500 degrees a second of game time.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class DronePropellerRotate : public Behaviour {
 public:
  static constexpr float kSpeed = -500;  // [deg/s]

  void Update() override;
  static void Describe(TypeInfo<DronePropellerRotate>&) {}
};

}  // namespace sw::game
