#include "game/ambience/ThunderFlash.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace sw::game {

void ThunderFlash::Start() {
  lastPosition_ = transform()->position();
  if (Light* light = GetComponent<Light>()) light->intensity = 0;
}

void ThunderFlash::Update() {
  Light* light = GetComponent<Light>();
  const Vector3 p = transform()->position();
  if (p != lastPosition_) {
    lastPosition_ = p;
    if (light) light->intensity = peakIntensity;
    if (AudioSource* rumble = GetComponent<AudioSource>()) rumble->Play();
    return;
  }
  if (light) light->intensity = std::max(0.0f, light->intensity - fadeRate * Time::deltaTime());
}

void ThunderFlash::Describe(TypeInfo<ThunderFlash>& t) {
  t.Field("peakIntensity", &ThunderFlash::peakIntensity).Field("fadeRate", &ThunderFlash::fadeRate);
}

}  // namespace sw::game
