// Scene-wide look: ambient light, fog and the sky gradient. One per scene; without one the
// renderer uses these defaults.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace sw {

enum class FogMode { Linear, Exponential, ExponentialSquared };
template <>
const std::vector<EnumName>* EnumNamesOf<FogMode>();

// The look of a scene without RenderSettings, and the defaults of its fields.
namespace look {
inline constexpr Color kAmbient{0.36f, 0.38f, 0.44f, 1};
inline constexpr Color kFog{0.62f, 0.68f, 0.75f, 1};
inline constexpr Color kSkyTop{0.22f, 0.42f, 0.72f, 1};
inline constexpr Color kSkyHorizon{0.68f, 0.78f, 0.88f, 1};
inline constexpr Color kSkyGround{0.36f, 0.36f, 0.34f, 1};
}  // namespace look

class RenderSettings : public Listed<RenderSettings, Renderer, &Renderer::renderSettings> {
 public:
  Color ambientLight = look::kAmbient;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor = look::kFog;
  float fogDensity = 0.01f;    // [1/m] exponential modes
  float fogStartDistance = 0;  // [m] linear mode
  float fogEndDistance = 300;  // [m] linear mode
  Color skyTopColor = look::kSkyTop;
  Color skyHorizonColor = look::kSkyHorizon;
  Color skyGroundColor = look::kSkyGround;

  static void Describe(TypeInfo<RenderSettings>& t);
};

}  // namespace sw
