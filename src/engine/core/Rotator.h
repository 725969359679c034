// Turns its object at a steady rate: spinning rotors, radar dishes, the menu backdrop.
#pragma once

#include "engine/core/World.h"

namespace sw {

class Rotator : public Behaviour {
 public:
  Vector3 degreesPerSecond{0, 30, 0};  // [deg/s] about the local axes
  bool unscaledTime = false;           // keep turning while game time stands still (menus)

  void Update() override;
  static void Describe(TypeInfo<Rotator>& t);
};

}  // namespace sw
