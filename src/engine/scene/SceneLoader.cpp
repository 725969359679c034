#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/FieldJson.h"

namespace sw {

using nlohmann::json;

namespace {

// Templates live as long as their world.
class TemplateCache : public Subsystem {
 public:
  explicit TemplateCache(World&) {}
  std::map<std::string, GameObject*, std::less<>> templates;
  std::set<std::string, std::less<>> loading;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(path + ": cannot open the file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

json Parse(const std::string& text, const std::string& file) {
  try {
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    std::string what = e.what();
    // Keep the library's reason, drop its own position prefix.
    if (size_t p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    throw SceneError(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
  }
}

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "tag",        "active",   "layer",    "position", "rotation",
    "scale", "components", "children", "template", "comment"};

struct FieldJob {
  Component* component;
  const json* desc;
  std::string path;
  size_t index;
};

class Loader {
 public:
  Loader(World& w, std::string file, bool templateMode)
      : world_(w), file_(std::move(file)), templateMode_(templateMode) {}

  [[noreturn]] void Fail(const std::string& objectPath, const std::string& where,
                         const std::string& what) const {
    std::string msg = file_ + ": " + (objectPath.empty() ? "/" : objectPath);
    if (!where.empty()) msg += ": " + where;
    throw SceneError(msg + ": " + what);
  }

  GameObject* Create(const json& d, Transform* parent, const std::string& parentPath) {
    if (!d.is_object()) Fail(parentPath, "", "expected an object description {...}");
    std::string name =
        d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "";
    std::string path = parentPath + "/" + (name.empty() ? "?" : name);
    for (auto it = d.begin(); it != d.end(); ++it)
      if (!kObjectKeys.count(it.key())) Fail(path, it.key(), "unknown object key");
    if (d.contains("name") && !d["name"].is_string()) Fail(path, "name", "expected a string");

    GameObject* go = nullptr;
    bool fromTemplate = d.contains("template");
    if (fromTemplate) {
      if (!d["template"].is_string()) Fail(path, "template", "expected a template name");
      std::string tname = d["template"].get<std::string>();
      GameObject* tmpl = nullptr;
      try {
        tmpl = &LoadTemplate(world_, tname);
      } catch (const SceneError& e) {
        Fail(path, "template", std::string("cannot load \"") + tname + "\": " + e.what());
      }
      go = world_.CloneDeferred(*tmpl, parent, templateMode_ && !parent);
      if (!name.empty()) go->SetName(name);
      path = parentPath + "/" + go->name();
    } else {
      if (name.empty()) name = "GameObject";
      go = templateMode_ && !parent ? world_.CreateTemplate(name)
                                    : world_.CreateObject(name, parent);
    }
    if (!parent) roots_.push_back(go);

    if (d.contains("tag")) {
      if (!d["tag"].is_string()) Fail(path, "tag", "expected a string");
      go->SetTag(d["tag"].get<std::string>());
    }
    if (d.contains("layer")) {
      if (!d["layer"].is_number_integer() || d["layer"].get<int>() < 0 ||
          d["layer"].get<int>() > 31)
        Fail(path, "layer", "expected a whole number from 0 to 31");
      go->SetLayer(d["layer"].get<int>());
    }
    Transform* t = go->transform();
    std::string err;
    if (d.contains("position")) {
      Vector3 v;
      if (!ReadField(FieldTypeOf<Vector3>(), &v, d["position"], nullptr, err))
        Fail(path, "position", err);
      t->SetLocalPosition(v);
    }
    if (d.contains("rotation")) {
      Quaternion q;
      if (!ReadField(FieldTypeOf<Quaternion>(), &q, d["rotation"], nullptr, err))
        Fail(path, "rotation", err);
      t->SetLocalRotation(q);
    }
    if (d.contains("scale")) {
      Vector3 v;
      if (!ReadField(FieldTypeOf<Vector3>(), &v, d["scale"], nullptr, err))
        Fail(path, "scale", err);
      t->SetLocalScale(v);
    }

    if (d.contains("components")) {
      const json& comps = d["components"];
      if (!comps.is_array()) Fail(path, "components", "expected an array");
      for (size_t i = 0; i < comps.size(); ++i) {
        const json& c = comps[i];
        std::string where = "components[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          Fail(path, where, "expected {\"type\": \"ComponentName\", ...}");
        std::string typeName = c["type"].get<std::string>();
        const TypeRecord* type = TypeRegistry::Get().Find(typeName);
        if (!type) Fail(path, where, "unknown component type \"" + typeName + "\"");
        Component* comp = nullptr;
        if (fromTemplate)
          for (const auto& existing : go->components())
            if (existing->type() == type) {
              comp = existing.get();
              break;
            }
        if (!comp) {
          if (type == TypeRegistry::Of<Transform>()) Fail(path, where, "Transform is built in");
          if (!type->create) Fail(path, where, typeName + " cannot be created from a file");
          comp = go->AddComponent(*type);
        }
        jobs_.push_back(FieldJob{comp, &c, path, i});
      }
    }
    if (d.contains("children")) {
      const json& children = d["children"];
      if (!children.is_array()) Fail(path, "children", "expected an array");
      for (const json& child : children) Create(child, t, path);
    }
    // Last: switching off must not hide children from the steps above.
    if (d.contains("active")) {
      if (!d["active"].is_boolean()) Fail(path, "active", "expected true or false");
      go->SetActive(d["active"].get<bool>());
    }
    return go;
  }

  void ApplyFields() {
    ResolvePath resolve = [this](std::string_view p, std::string& error) {
      return Resolve(p, error);
    };
    for (const FieldJob& job : jobs_) {
      const TypeRecord* type = job.component->type();
      for (auto it = job.desc->begin(); it != job.desc->end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "comment") continue;
        std::string where = type->name + "." + key;
        if (key == "enabled") {
          if (!it.value().is_boolean()) Fail(job.path, where, "expected true or false");
          job.component->SetEnabled(it.value().get<bool>());
          continue;
        }
        const FieldInfo* f = type->fields.FindField(key);
        if (!f) Fail(job.path, where, "unknown field");
        std::string err;
        if (!ReadField(*f->type, f->Ptr(static_cast<void*>(job.component)), it.value(), resolve,
                       err))
          Fail(job.path, where, err);
      }
    }
  }

  Object* Resolve(std::string_view p, std::string& error) {
    if (p.empty()) {
      error = "empty reference";
      return nullptr;
    }
    if (p.front() != '/') {
      try {
        return &LoadTemplate(world_, std::string(p));
      } catch (const SceneError& e) {
        error = "no template \"" + std::string(p) + "\" (" + e.what() + ")";
        return nullptr;
      }
    }
    if (GameObject* go = FindUnder(roots_, p)) return go;
    // Objects kept from an earlier scene.
    if (!templateMode_)
      if (GameObject* go = world_.Find(p)) return go;
    error = "no object at \"" + std::string(p) + "\"";
    return nullptr;
  }

  void Cleanup() {
    if (templateMode_) return;  // a broken template stays unreachable in its world
    for (GameObject* root : roots_) world_.DestroyImmediate(root);
    roots_.clear();
  }

  std::vector<GameObject*>& roots() { return roots_; }

 private:
  World& world_;
  std::string file_;
  bool templateMode_;
  std::vector<GameObject*> roots_;
  std::vector<FieldJob> jobs_;
};

}  // namespace

LoadedObjects LoadSceneText(World& world, const std::string& text, const std::string& fileName) {
  json doc = Parse(text, fileName);
  Loader loader(world, fileName, false);
  world.BeginBatch();
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      loader.Fail("", "", "expected {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects" && it.key() != "comment") loader.Fail("", it.key(), "unknown key");
    for (const json& d : doc["objects"]) loader.Create(d, nullptr, "");
    loader.ApplyFields();
  } catch (...) {
    world.EndBatch();
    loader.Cleanup();
    throw;
  }
  world.EndBatch();
  return LoadedObjects{loader.roots()};
}

LoadedObjects LoadSceneFile(World& world, const std::string& path) {
  return LoadSceneText(world, ReadFile(path), path);
}

GameObject& LoadTemplate(World& world, const std::string& name) {
  auto& cache = world.Get<TemplateCache>();
  if (auto it = cache.templates.find(name); it != cache.templates.end()) return *it->second;
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    throw SceneError("bad template name \"" + name + "\"");
  if (cache.loading.count(name)) throw SceneError("template \"" + name + "\" includes itself");
  std::string file = Assets::DataPath("templates/" + name + ".json");
  json doc = Parse(ReadFile(file), file);
  Loader loader(world, file, true);
  cache.loading.insert(name);
  world.BeginBatch();
  try {
    if (!doc.is_object()) loader.Fail("", "", "expected one object description {...}");
    json d = doc;
    if (!d.contains("name") && !d.contains("template")) d["name"] = name;
    loader.Create(d, nullptr, "");
    loader.ApplyFields();
  } catch (...) {
    world.EndBatch();
    cache.loading.erase(name);
    throw;
  }
  world.EndBatch();
  cache.loading.erase(name);
  GameObject* root = loader.roots().front();
  cache.templates[name] = root;
  return *root;
}

}  // namespace sw
