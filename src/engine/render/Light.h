// A light source. The first enabled directional light is the sun; point lights light what is
// within their range, up to eight per surface (the nearest ones).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw {

enum class LightType { Directional, Point };
template <>
const std::vector<EnumName>* EnumNamesOf<LightType>();

class Light : public Behaviour {
 public:
  LightType lightType = LightType::Directional;  // "type" names the component in scene files
  Color color = Color::white();
  float intensity = 1;  // multiplies color; [0, 8]
  float range = 10;     // [m] point lights reach no further

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeInfo<Light>& t);
};

}  // namespace sw
