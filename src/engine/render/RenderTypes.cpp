#include "engine/render/RenderTypes.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraOrbit.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/LightFader.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Assets.h"

namespace sw {

namespace {

using nlohmann::json;

bool ReadColor(const json& v, Color& out, std::string& error, const char* what) {
  if (!v.is_array() || v.size() < 3 || v.size() > 4) {
    error = std::string(what) + " must be [r, g, b] or [r, g, b, a]";
    return false;
  }
  for (const json& e : v)
    if (!e.is_number()) {
      error = std::string(what) + " must hold numbers";
      return false;
    }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
         v.size() == 4 ? v[3].get<float>() : 1};
  return true;
}

std::shared_ptr<Asset> LoadTexture(const json& value, std::string& error) {
  std::string name;
  bool repeat = false;
  if (value.is_string()) {
    name = value.get<std::string>();
  } else if (value.is_object()) {
    for (const auto& [key, v] : value.items()) {
      if (key == "name" && v.is_string())
        name = v.get<std::string>();
      else if (key == "repeat" && v.is_boolean())
        repeat = v.get<bool>();
      else {
        error = "texture: unknown or mistyped key \"" + key + "\"";
        return nullptr;
      }
    }
  } else {
    error = "texture: expected a name or {\"name\": ..., \"repeat\": ...}";
    return nullptr;
  }
  std::shared_ptr<Texture> tex = Texture::Generate(name);
  if (!tex) {
    const std::string path = Assets::DataPath("textures/" + name + ".png");
    std::string why;
    tex = Texture::FromFile(path, &why);
    if (!tex) {
      error = "texture \"" + name + "\" is neither built in nor readable: " + why;
      return nullptr;
    }
  }
  tex->name = name;
  tex->repeat = repeat;
  return tex;
}

std::shared_ptr<Material> ParseMaterial(const json& o, std::string& error) {
  auto m = std::make_shared<Material>();
  for (const auto& [key, v] : o.items()) {
    bool ok = true;
    if (key == "color")
      ok = ReadColor(v, m->color, error, "color");
    else if (key == "emission")
      ok = ReadColor(v, m->emission, error, "emission");
    else if (key == "transparent" && v.is_boolean())
      m->transparent = v.get<bool>();
    else if (key == "additive" && v.is_boolean())
      m->additive = v.get<bool>();
    else if (key == "unlit" && v.is_boolean())
      m->unlit = v.get<bool>();
    else if (key == "fog" && v.is_boolean())
      m->fog = v.get<bool>();
    else if (key == "tiling" && v.is_array() && v.size() == 2 && v[0].is_number() &&
             v[1].is_number())
      m->tiling = {v[0].get<float>(), v[1].get<float>()};
    else if (key == "texture") {
      m->texture = std::dynamic_pointer_cast<Texture>(Assets::Load("Texture", v, error));
      ok = m->texture != nullptr;
    } else {
      error = "material: unknown or mistyped key \"" + key + "\"";
      ok = false;
    }
    if (!ok) return nullptr;
  }
  return m;
}

std::shared_ptr<Asset> LoadMaterial(const json& value, std::string& error) {
  if (value.is_object()) return ParseMaterial(value, error);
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
  auto m = ParseMaterial(doc, error);
  if (!m) {
    error = path + ": " + error;
    return nullptr;
  }
  m->name = name;
  return m;
}

std::shared_ptr<Asset> LoadMesh(const json& value, std::string& error) {
  if (value.is_string())
    if (auto m = Mesh::BuiltIn(value.get<std::string>())) return m;
  error =
      "mesh: expected one of \"cube\", \"sphere\", \"capsule\", \"cylinder\", \"cone\", "
      "\"plane\", \"quad\"";
  return nullptr;
}

}  // namespace

void RegisterRenderTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Camera, Behaviour>("Camera");
  r.Register<MeshRenderer, Behaviour>("MeshRenderer");
  r.Register<Light, Behaviour>("Light");
  r.Register<RenderSettings, Behaviour>("RenderSettings");
  r.Register<ParticleSystem, Behaviour>("ParticleSystem");
  r.Register<LensFlare, Behaviour>("LensFlare");
  r.Register<CameraOrbit, Behaviour>("CameraOrbit");
  r.Register<LightFader, Behaviour>("LightFader");
  if (!Assets::HasLoader("Texture")) Assets::RegisterLoader("Texture", LoadTexture);
  if (!Assets::HasLoader("Material")) Assets::RegisterLoader("Material", LoadMaterial);
  if (!Assets::HasLoader("Mesh")) Assets::RegisterLoader("Mesh", LoadMesh);
}

}  // namespace sw
