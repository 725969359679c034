/*
 * Builds a Material from a JSON value: Load settles where the description comes from, then Parse
 * fills a new object through the fields that Describe registers. Failures return null and leave
 * the reason in error.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"
#include "engine/scene/FieldJson.h"

namespace sw {

using nlohmann::json;

void Material::Describe(RecordBuilder<Material>& r) {
  r.Field("color", &Material::color)
      .Field("texture", &Material::texture)
      .Field("transparent", &Material::transparent)
      .Field("additive", &Material::additive)
      .Field("unlit", &Material::unlit)
      .Field("emission", &Material::emission)
      .Field("tiling", &Material::tiling)
      .Field("fog", &Material::fog);
}

namespace {

std::shared_ptr<Material> Parse(const json& description, std::string& error) {
  auto m = std::make_shared<Material>();
  std::string why;
  if (!ReadField(FieldTypeOf<Material>(), m.get(), description, nullptr, why)) {
    error = "material: " + why;
    return nullptr;
  }
  return m;
}

}  // namespace

std::shared_ptr<Asset> Material::Load(const json& value, std::string& error) {
  // The built-in default takes the field initialisers as they are and needs no description.
  if (value.is_string() && value.get<std::string>() == "default") {
    auto m = std::make_shared<Material>();
    m->name = "default";
    return m;
  }
  json description;
  std::string where;
  if (!Assets::ReadDescription(value, "materials", description, where, error)) {
    error = "material: " + error;
    return nullptr;
  }
  auto m = Parse(description, error);
  if (!m) {
    // Puts the place reported by ReadDescription in front of the field error.
    error = where + error;
    return nullptr;
  }
  // Only a material requested by name gets one here; an inline description does not.
  if (value.is_string()) m->name = value.get<std::string>();
  return m;
}

}  // namespace sw
