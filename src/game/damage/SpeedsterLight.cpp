/*
 * Dims the Light on its own object by LightMult times the frame time, stopping at 0: with
 * LightMult 2, an intensity of 3 lasts 1.5 s.
 */
#include "game/damage/SpeedsterLight.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace sw::game {

void SpeedsterLight::Update() {
  if (Light* light = GetComponent<Light>())
    light->intensity = std::max(0.0f, light->intensity - LightMult * Time::deltaTime());
}

void SpeedsterLight::Describe(TypeInfo<SpeedsterLight>& t) {
  t.Field("LightMult", &SpeedsterLight::LightMult);
}

}  // namespace sw::game
