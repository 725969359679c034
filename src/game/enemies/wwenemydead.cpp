/*
 * Turns the object first, then moves it along its new forward axis.
 */
#include "game/enemies/wwenemydead.h"

#include "engine/core/World.h"

namespace sw::game {

void wwenemydead::Update() {
  const float dt = Time::deltaTime();
  // With dt 0.02 the factor is 0.01, so 0 becomes 0.6.
  b = Lerp(b, kFinalPitch, kEase * dt);
  const Vector3 e = transform()->eulerAngles();
  transform()->SetEulerAngles({b, e.y, e.z});
  transform()->Translate(transform()->forward() * kSpeed * dt, Space::World);
}

void wwenemydead::Describe(TypeInfo<wwenemydead>& t) {
  t.Field("b", &wwenemydead::b);
}

}  // namespace sw::game
