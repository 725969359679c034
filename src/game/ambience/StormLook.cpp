/*
 * Swaps the scene's look for a stormy one and back. OnEnable copies the present values into saved_
 * before overwriting them, and OnDisable writes them back. settings_ and sun_ note what was
 * changed, so only that is restored.
 */
#include "game/ambience/StormLook.h"

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace sw::game {

void StormLook::OnEnable() {
  Renderer& r = world().Get<Renderer>();
  settings_ = r.settings();
  sun_ = nullptr;
  for (Light* l : r.lights())
    if (l->isActiveAndEnabled() && l->lightType == LightType::Directional) {
      sun_ = l;
      break;
    }
  if (settings_) {
    saved_.skyTop = settings_->skyTopColor;
    saved_.skyHorizon = settings_->skyHorizonColor;
    saved_.fog = settings_->fogColor;
    saved_.ambient = settings_->ambientLight;
    saved_.fogDensity = settings_->fogDensity;
    settings_->skyTopColor = skyTopColor;
    settings_->skyHorizonColor = skyHorizonColor;
    settings_->fogColor = fogColor;
    settings_->ambientLight = ambientLight;
    settings_->fogDensity = fogDensity;
  }
  if (sun_) {
    saved_.sun = sun_->intensity;
    sun_->intensity = sunIntensity;
  }
}

void StormLook::OnDisable() {
  // The renderer may hold other settings by now; the saved values belong only to the object they
  // were read from.
  if (settings_ && world().Get<Renderer>().settings() == settings_) {
    settings_->skyTopColor = saved_.skyTop;
    settings_->skyHorizonColor = saved_.skyHorizon;
    settings_->fogColor = saved_.fog;
    settings_->ambientLight = saved_.ambient;
    settings_->fogDensity = saved_.fogDensity;
  }
  // sun_ is compared but not dereferenced, as the light may have been destroyed during the storm.
  // A null sun_ matches no light.
  for (Light* l : world().Get<Renderer>().lights())
    if (l == sun_) l->intensity = saved_.sun;
  settings_ = nullptr;
  sun_ = nullptr;
}

void StormLook::Describe(TypeInfo<StormLook>& t) {
  t.Field("skyTopColor", &StormLook::skyTopColor)
      .Field("skyHorizonColor", &StormLook::skyHorizonColor)
      .Field("fogColor", &StormLook::fogColor)
      .Field("fogDensity", &StormLook::fogDensity)
      .Field("ambientLight", &StormLook::ambientLight)
      .Field("sunIntensity", &StormLook::sunIntensity);
}

}  // namespace sw::game
