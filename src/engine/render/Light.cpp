/*
 * Registers the light's fields and the names of its types.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

template <>
const std::vector<EnumName>* EnumNamesOf<LightType>() {
  // Static, so the returned pointer stays valid after the call. A new LightType needs an entry
  // here to have a name.
  static const std::vector<EnumName> names = {{"Directional", int(LightType::Directional)},
                                              {"Point", int(LightType::Point)}};
  return &names;
}

void Light::Describe(TypeInfo<Light>& t) {
  t.Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}

}  // namespace sw
