/*
 * Drives the intensity of a Light on the same object from elapsed game time. Start rewinds the
 * clock and applies the first value, then Update recomputes the intensity from the total time,
 * overwriting changes made elsewhere.
 */
#include "engine/render/LightFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Light.h"

namespace sw {

void LightFader::Describe(TypeInfo<LightFader>& t) {
  t.Field("fromIntensity", &LightFader::fromIntensity)
      .Field("toIntensity", &LightFader::toIntensity)
      .Field("duration", &LightFader::duration)
      .Field("pingPong", &LightFader::pingPong);
}

void LightFader::Start() {
  elapsed_ = 0;
  if (Light* light = gameObject()->GetComponent<Light>()) light->intensity = fromIntensity;
}

void LightFader::Update() {
  elapsed_ += Time::deltaTime();
  // Looked up each frame, so the Light may come or go; the clock runs on without it.
  Light* light = gameObject()->GetComponent<Light>();
  if (!light) return;
  light->intensity = Lerp(fromIntensity, toIntensity, FadeFactor(elapsed_, duration, pingPong));
}

}  // namespace sw
