// Scene-wide look: ambient light, fog and the sky gradient. One per scene; without one the
// renderer uses these defaults.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw {

enum class FogMode { Linear, Exponential, ExponentialSquared };
template <>
const std::vector<EnumName>* EnumNamesOf<FogMode>();

class RenderSettings : public Behaviour {
 public:
  Color ambientLight{0.36f, 0.38f, 0.44f, 1};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.62f, 0.68f, 0.75f, 1};
  float fogDensity = 0.01f;    // [1/m] exponential modes
  float fogStartDistance = 0;  // [m] linear mode
  float fogEndDistance = 300;  // [m] linear mode
  Color skyTopColor{0.22f, 0.42f, 0.72f, 1};
  Color skyHorizonColor{0.68f, 0.78f, 0.88f, 1};
  Color skyGroundColor{0.36f, 0.36f, 0.34f, 1};

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeInfo<RenderSettings>& t);
};

}  // namespace sw
