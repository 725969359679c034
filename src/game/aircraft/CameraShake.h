// Shakes the chase camera for `shake` seconds of game time (a rocket hit on the jet writes it).
// The rest position is taken afresh every frame, so the offsets add up while the shake lasts;
// the follow step draws the camera back to its trailing place.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class CameraShake : public Behaviour {
 public:
  Ref<Transform> camTransform;  // what shakes; own transform when not set
  float shake = 0;              // [s] of shaking left; a positive value starts a shake
  float shakeAmount = 0.7f;     // [m] offset radius
  float decreaseFactor = 1.0f;  // how fast `shake` runs out

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  static void Describe(TypeInfo<CameraShake>& t);

 private:
  Vector3 originalPos{0, 0, 0};
};

}  // namespace sw::game
