// The tracer round: dark for its first 3 s, then its light comes on and fades by 0.15 a second;
// the first thing it touches ends it. It has no other lifetime: the template sets one if needed.
// The light is off in the template.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw {
class Light;
}

namespace sw::game {

class TracerBulletCtrl : public Behaviour {
 public:
  static constexpr float kDarkTime = 3;      // [s]
  static constexpr float kFadeRate = 0.15f;  // intensity per second

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  static void Describe(TypeInfo<TracerBulletCtrl>&) {}

 private:
  Routine TurnOnLight();

  Ref<Light> lg;
};

}  // namespace sw::game
