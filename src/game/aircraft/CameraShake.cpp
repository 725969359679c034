/*
 * Jolts a camera by a random offset each frame while shake is above zero, and runs that value down
 * with game time.
 */
#include "game/aircraft/CameraShake.h"

#include "engine/core/World.h"

namespace sw::game {

void CameraShake::Awake() {
  if (!camTransform) camTransform = transform();
}

void CameraShake::OnEnable() {
  if (Transform* t = camTransform.get()) originalPos = t->localPosition();
}

void CameraShake::Update() {
  Transform* t = camTransform.get();
  if (!t) return;
  // Read afresh each frame, so the jolt is laid over wherever the camera stands now.
  originalPos = t->localPosition();
  if (shake > 0) {
    // With game time frozen (pause, briefing, result) the shake waits where it is.
    if (Time::deltaTime() > 0)
      t->SetLocalPosition(originalPos + world().random().InsideUnitSphere() * shakeAmount);
    // With decreaseFactor 2, a shake of 1 lasts about half a second.
    shake -= Time::deltaTime() * decreaseFactor;
  } else {
    shake = 0;
  }
}

void CameraShake::Describe(TypeInfo<CameraShake>& t) {
  t.Field("camTransform", &CameraShake::camTransform)
      .Field("shake", &CameraShake::shake)
      .Field("shakeAmount", &CameraShake::shakeAmount)
      .Field("decreaseFactor", &CameraShake::decreaseFactor);
}

}  // namespace sw::game
