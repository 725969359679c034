#include "engine/render/Material.h"

#include <fstream>
#include <sstream>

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
  if (value.is_object()) return Parse(value, error);
  if (!value.is_string()) {
    error = "material: expected a name or an object";
    return nullptr;
  }
  const std::string name = value.get<std::string>();
  if (name == "default") {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
  }
  const std::string path = Assets::DataPath("materials/" + name + ".json");
  std::ifstream in(path);
  if (!in) {
    error = "material \"" + name + "\": cannot open " + path;
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  json doc;
  try {
    doc = json::parse(text.str(), nullptr, true, true);
  } catch (const json::parse_error& e) {
    error = path + ": " + e.what();
    return nullptr;
  }
  if (!doc.is_object()) {
    error = path + ": a material file holds one object";
    return nullptr;
  }
  auto m = Parse(doc, error);
  if (!m) {
    error = path + ": " + error;
    return nullptr;
  }
  m->name = name;
  return m;
}

}  // namespace sw
