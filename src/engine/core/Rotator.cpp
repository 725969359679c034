/*
 * Adds one frame's share of the turn in Update: 30 deg/s over a 0.02 s frame gives 0.6 degrees.
 */
#include "engine/core/Rotator.h"

namespace sw {

void Rotator::Update() {
  float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  transform()->Rotate(degreesPerSecond * dt, Space::Self);
}

void Rotator::Describe(TypeInfo<Rotator>& t) {
  t.Field("degreesPerSecond", &Rotator::degreesPerSecond)
      .Field("unscaledTime", &Rotator::unscaledTime);
}

}  // namespace sw
