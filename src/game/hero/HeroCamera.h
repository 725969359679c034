// Keeps the camera behind and above the spawned hero until the character kit brings its own
// third-person camera.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class HeroCamera : public Behaviour {
 public:
  Vector3 offset{0, 4.5f, -8};  // [m] in the hero's frame
  float lookHeight = 1.5f;      // [m] above the hero's feet
  float smoothing = 6;          // [1/s] how fast the camera catches up

  void LateUpdate() override;
  static void Describe(TypeInfo<HeroCamera>& t);

 private:
  bool placed_ = false;
};

}  // namespace sw::game
