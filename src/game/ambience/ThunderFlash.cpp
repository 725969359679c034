/*
 * Watches the jump time of the ThunderControl on its object and answers a change with a full flash
 * and a rumble, then fades out. Brighten does all the writing to light and ambient, working from
 * baseAmbient_ so that flashes do not add up.
 */
#include "game/ambience/ThunderFlash.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/ambience/ThunderControl.h"

namespace sw::game {

void ThunderFlash::Start() {
  control_ = GetComponent<ThunderControl>();
  if (RenderSettings* rs = world().Get<Renderer>().settings()) baseAmbient_ = rs->ambientLight;
  Brighten(0);
}

void ThunderFlash::Update() {
  if (const ThunderControl* control = control_.get()) {
    const float jump = control->lastJumpTime();
    if (lastJump_ < 0) lastJump_ = jump;  // the first frame only notes when the control started
    if (jump != lastJump_) {
      lastJump_ = jump;
      Brighten(1);
      if (AudioSource* rumble = GetComponent<AudioSource>()) rumble->Play();
      return;
    }
  }
  // fadeRate is in intensity per second, so it is divided by the peak to give a fraction: peak 4
  // and rate 8 fade in 0.5 s. At level 0 the writing stops, leaving the ambient light alone
  // between flashes.
  if (level_ > 0)
    Brighten(
        std::max(0.0f, level_ - fadeRate / std::max(peakIntensity, 1e-3f) * Time::deltaTime()));
}

void ThunderFlash::Brighten(float fraction) {
  level_ = fraction;
  if (Light* light = GetComponent<Light>()) light->intensity = peakIntensity * fraction;
  if (RenderSettings* rs = world().Get<Renderer>().settings()) {
    rs->ambientLight = {baseAmbient_.r + skyFlash.r * fraction,
                        baseAmbient_.g + skyFlash.g * fraction,
                        baseAmbient_.b + skyFlash.b * fraction, baseAmbient_.a};
  }
}

void ThunderFlash::Describe(TypeInfo<ThunderFlash>& t) {
  t.Field("peakIntensity", &ThunderFlash::peakIntensity)
      .Field("fadeRate", &ThunderFlash::fadeRate)
      .Field("skyFlash", &ThunderFlash::skyFlash);
}

}  // namespace sw::game
