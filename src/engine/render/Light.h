// A light source. The first enabled directional light is the sun; point lights light what is
// within their range, up to eight per surface (the nearest ones).
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace sw {

enum class LightType { Directional, Point };
template <>
const std::vector<EnumName>* EnumNamesOf<LightType>();

class Light : public Listed<Light, Renderer, &Renderer::lights> {
 public:
  LightType lightType = LightType::Directional;  // "type" names the component in scene files
  Color color = Color::white();
  float intensity = 1;  // multiplies color; [0, 8]
  float range = 10;     // [m] point lights reach no further

  static void Describe(TypeInfo<Light>& t);
};

}  // namespace sw
