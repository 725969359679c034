// How two surfaces rub and bounce where they touch. Colliders name one from
// data/physics_materials/<name>.json or describe it inline; without one a collider takes the
// world's default (PhysicsSettings.defaultMaterial, else 0.6 friction and no bounce):
//   {"dynamicFriction": 0.2, "staticFriction": 0.5, "bounciness": 0.8, "bounceCombine": "Maximum"}
// Where two materials meet, each value is combined by the stronger of the two sides' modes
// (Average < Minimum < Multiply < Maximum).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"

namespace sw {

enum class CombineMode { Average, Minimum, Multiply, Maximum };
template <>
const std::vector<EnumName>* EnumNamesOf<CombineMode>();

class PhysicsMaterial final : public Asset {
 public:
  static constexpr const char* kAssetKind = "PhysicsMaterial";

  float dynamicFriction = 0.6f;  // while sliding, [0, 1] usually
  float staticFriction = 0.6f;   // holding still against a push
  float bounciness = 0;          // [0, 1]: share of the approach speed kept after a hit
  CombineMode frictionCombine = CombineMode::Average;
  CombineMode bounceCombine = CombineMode::Average;

  // The value for a contact between a surface with a (mode ma) and one with b (mode mb).
  static float Combine(float a, CombineMode ma, float b, CombineMode mb);

  static void Describe(RecordBuilder<PhysicsMaterial>& r);
  // The asset loader: "default", a file's name, or an inline description.
  static std::shared_ptr<Asset> Load(const nlohmann::json& value, std::string& error);
};

}  // namespace sw
