/*
 * Loads surface materials from JSON and merges the values of two touching surfaces. Load starts
 * from a material with default values, lets the described fields overwrite them, then checks
 * ranges before handing it out. Failures return null with the reason in error.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"
#include "engine/scene/FieldJson.h"

namespace sw {

template <>
const std::vector<EnumName>* EnumNamesOf<CombineMode>() {
  // Static storage keeps the returned pointer valid after the call.
  static const std::vector<EnumName> names = {{"Average", int(CombineMode::Average)},
                                              {"Minimum", int(CombineMode::Minimum)},
                                              {"Multiply", int(CombineMode::Multiply)},
                                              {"Maximum", int(CombineMode::Maximum)}};
  return &names;
}

float PhysicsMaterial::Combine(float a, CombineMode ma, float b, CombineMode mb) {
  // Taking the larger enum value relies on the declaration order of CombineMode, so reordering it
  // changes results. Combining 0.2 (Average) with 0.8 (Multiply) uses Multiply and gives 0.16.
  switch (std::max(ma, mb)) {
    case CombineMode::Average:
      return (a + b) * 0.5f;
    case CombineMode::Minimum:
      return std::min(a, b);
    case CombineMode::Multiply:
      return a * b;
    case CombineMode::Maximum:
      return std::max(a, b);
  }
  // Reached only if a mode holds a value outside the enum; it then averages.
  return (a + b) * 0.5f;
}

void PhysicsMaterial::Describe(RecordBuilder<PhysicsMaterial>& r) {
  r.Field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
      .Field("staticFriction", &PhysicsMaterial::staticFriction)
      .Field("bounciness", &PhysicsMaterial::bounciness)
      .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
      .Field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

std::shared_ptr<Asset> PhysicsMaterial::Load(const nlohmann::json& value, std::string& error) {
  auto m = std::make_shared<PhysicsMaterial>();
  // This name is handled before any description is read, so it needs no file.
  if (value.is_string() && value.get<std::string>() == "default") {
    m->name = "default";
    return m;
  }
  nlohmann::json description;
  std::string where;
  if (!Assets::ReadDescription(value, "physics_materials", description, where, error)) {
    error = "physics material: " + error;
    return nullptr;
  }
  std::string why;
  if (!ReadField(FieldTypeOf<PhysicsMaterial>(), m.get(), description, nullptr, why)) {
    error = where + "physics material: " + why;
    return nullptr;
  }
  const bool negative = m->dynamicFriction < 0 || m->staticFriction < 0 || m->bounciness < 0;
  // Friction may exceed 1, but bounciness may not.
  if (negative || m->bounciness > 1) {
    error = where + "physics material: friction must not be negative, bounciness in [0, 1]";
    return nullptr;
  }
  // An inline description is not a string, so no name is assigned from it here.
  if (value.is_string()) m->name = value.get<std::string>();
  return m;
}

}  // namespace sw
