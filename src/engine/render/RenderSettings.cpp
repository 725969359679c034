/*
 * Describes the scene-wide look to the type system: the names of the fog modes and the fields of
 * RenderSettings. It holds no rendering logic; the renderer copies the values for each camera.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

template <>
const std::vector<EnumName>* EnumNamesOf<FogMode>() {
  // Static because callers receive a pointer to it. A new FogMode value needs an entry here to
  // have a name.
  static const std::vector<EnumName> names = {
      {"Linear", int(FogMode::Linear)},
      {"Exponential", int(FogMode::Exponential)},
      {"ExponentialSquared", int(FogMode::ExponentialSquared)}};
  return &names;
}

void RenderSettings::Describe(TypeInfo<RenderSettings>& t) {
  t.Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("skyTopColor", &RenderSettings::skyTopColor)
      .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
      .Field("skyGroundColor", &RenderSettings::skyGroundColor)
      .Single();
}

}  // namespace sw
