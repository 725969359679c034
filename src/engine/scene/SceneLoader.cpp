/*
 * Turns scene and template JSON into objects of a World in two passes. Create walks the
 * descriptions, makes each object with its components and children, and queues the component
 * fields; ApplyFields then reads the queued fields, so a reference can point at an object that
 * appears later in the file. LoadSceneText and LoadTemplate both drive a Loader this way, between
 * BeginBatch and EndBatch. Templates named in a file are loaded on demand through a per-world
 * cache, which also carries the nesting depth from one Loader to the next and catches a template
 * that includes itself.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/FieldJson.h"

namespace sw {

using nlohmann::json;

std::string Printable(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, because where char is signed the bytes of a UTF-8 sequence would be negative, pass
    // the test below and be escaped.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 && c != '\n' && c != '\t') {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::string Shown(std::string_view text, size_t limit) {
  if (text.size() <= limit) return Printable(text);
  // Not inside a UTF-8 sequence.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  // The limit and the count are in bytes of the source text. With 250 bytes, limit 200 and a
  // three-byte character starting at byte 199, cut steps back from 200 to 199 and the text ends in
  // "... (51 more)".
  return Printable(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) + " more)";
}

namespace {

constexpr int kMaxJsonDepth = 1024;  // room for kMaxObjectDepth levels of children, two each
constexpr int kMaxObjectDepth = 256;

// Templates live as long as their world.
class TemplateCache : public Subsystem {
 public:
  explicit TemplateCache(World&) {}
  // Filled once a template has loaded completely, fields included; after a failed load the name is
  // absent and the next request reads the file again.
  std::map<std::string, GameObject*, std::less<>> templates;
  // Levels of objects in each template, its root included; a copy adds them below its parent.
  std::map<std::string, int, std::less<>> heights;
  // Names whose load is still running, outermost included. Meeting one of them again means a
  // cycle.
  std::set<std::string, std::less<>> loading;
  // Levels above the root of the template being loaded (the object it goes under is at this
  // depth), so that a chain of templates counts against the one limit.
  int above = 0;
};

// A template whose copies go `above` levels below the top object they are part of.
GameObject& LoadTemplateAt(World& world, const std::string& name, int above) {
  int& at = world.Get<TemplateCache>().above;
  // Puts the old depth back on return and on a throw alike; otherwise one broken template would
  // leave its depth to be counted against later loads. The new value has to be in place before
  // LoadTemplate runs, since that hands it to its Loader.
  struct Restore {
    int& at;
    int was;
    ~Restore() { at = was; }
  } restore{at, std::exchange(at, above)};
  return LoadTemplate(world, name);
}

std::string ReadFile(const std::string& path) {
  // A folder opens as an empty stream and would read as a parse error.
  std::error_code ec;
  // With ec a missing path yields false instead of a filesystem exception, and the open below
  // reports it as a SceneError.
  if (std::filesystem::is_directory(path, ec))
    throw SceneError(Shown(path) + ": is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SceneError(Shown(path) + ": cannot open the file");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// 1-based line and column of a byte offset.
std::string Place(const std::string& text, size_t byte) {
  // Columns count bytes, and an offset past the end stops at the end. For "{", a newline, two
  // spaces and "x", offset 4 gives 2:3.
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// Finds where the parser gave up when its exception carries no position (a number beyond the
// double range, for one).
struct Locator : nlohmann::json_sax<json> {
  // Stays 0 if parse_error is not called, which Parse then shows as the start of the text. The
  // other callbacks return true only to keep the parser going.
  size_t byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    byte = position;
    return false;
  }
};

json Parse(const std::string& text, const std::string& file) {
  if (size_t at = FirstTooDeep(text, kMaxJsonDepth); at != std::string::npos)
    throw SceneError(Shown(file) + ":" + Place(text, at) + ": values nest deeper than " +
                     std::to_string(kMaxJsonDepth) + " levels");
  try {
    return json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    // Keep the library's reason, drop its own position prefix.
    if (size_t p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    // The library counts the bytes read so far, so the offending one is at byte - 1; 0 means no
    // position and must not wrap around.
    throw SceneError(Shown(file) + ":" + Place(text, e.byte ? e.byte - 1 : 0) + ": " +
                     Printable(what));
  } catch (const json::exception& e) {
    // This exception type carries no byte offset, so the text is parsed a second time just to find
    // the place. A number such as 1e999 ends up here.
    Locator where;
    json::sax_parse(text, &where, json::input_format_t::json, false, /*ignore_comments=*/true);
    std::string what = e.what();
    if (size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw SceneError(Shown(file) + ":" + Place(text, where.byte ? where.byte - 1 : 0) + ": " +
                     Printable(what));
  }
}

// Create refuses any other key, so a misspelt one stops the load instead of being ignored.
// "comment" is accepted and not read.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",  "tag",        "active",   "layer",    "position", "rotation",
    "scale", "components", "children", "template", "comment"};

// One component entry waiting for ApplyFields. desc points into the parsed document, so that
// document has to stay alive and unchanged until the fields are applied.
struct FieldJob {
  Component* component;
  const json* desc;
  std::string path;
  size_t index;
};

// Loads one file: Create for each top object, then ApplyFields once, then roots() and height(). In
// template mode an object without a parent becomes a template in the world. After an error the
// loader is of no further use except for Cleanup.
class Loader {
 public:
  Loader(World& w, std::string file, bool templateMode, int above = 0)
      : world_(w), file_(std::move(file)), templateMode_(templateMode), above_(above) {}

  // Builds "file: object path: where: reason" and throws, so callers need no return after it. An
  // empty object path stands for the document itself and shows as "/".
  [[noreturn]] void Fail(const std::string& objectPath, const std::string& where,
                         const std::string& what) const {
    // A path hundreds of levels deep would bury the message.
    std::string shown = objectPath.empty() ? "/" : objectPath;
    // A path of 300 bytes becomes its first 70, "/.../" and its last 70, which keeps both the top
    // object and the one at fault.
    if (shown.size() > 160) shown = shown.substr(0, 70) + "/.../" + shown.substr(shown.size() - 70);
    std::string msg = Shown(file_) + ": " + Printable(shown);
    if (!where.empty()) msg += ": " + Shown(where);
    // The reason may echo a name from an asset's own loader: bounded all the same.
    throw SceneError(msg + ": " + Shown(what, 1000));
  }

  // Makes the object described by d and, by recursion, everything below it. depth counts from 1 at
  // this file's top objects. Tag, layer, transform and active state are set here; component fields
  // only queue up in jobs_.
  GameObject* Create(const json& d, Transform* parent, const std::string& parentPath,
                     int depth = 1) {
    if (!d.is_object()) Fail(parentPath, "", "expected an object description {...}");
    // At depth 1 the blame goes to "template", because a top object can only pass the limit
    // through the templates around it or the one it copies.
    auto tooDeep = [&] {
      Fail(parentPath, depth > 1 ? "children" : "template",
           "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    };
    // Checked before anything is made. With above_ at 250, depth 6 reaches 256 and passes, while
    // depth 7 is refused.
    if (above_ + depth > kMaxObjectDepth) tooDeep();
    height_ = std::max(height_, depth);
    // Read ahead of the checks so that their messages can name the object; a missing, empty or
    // non-string name shows as "?".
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
        // The copy's root takes this object's own level, so only the depth - 1 levels over it
        // count as above.
        tmpl = &LoadTemplateAt(world_, tname, above_ + depth - 1);
      } catch (const SceneError& e) {
        Fail(path, "template", "cannot load \"" + Shown(tname) + "\": " + e.what());
      }
      // Loaded earlier, higher up, it was measured on its own.
      const int height = world_.Get<TemplateCache>().heights[tname];
      // At depth 3 in a scene, a template 4 levels tall reaches 0 + 2 + 4 = 6 levels. height_
      // records the same sum without above_, since it describes this file alone.
      if (above_ + depth - 1 + height > kMaxObjectDepth) tooDeep();
      height_ = std::max(height_, depth - 1 + height);
      // The template already has its own fields applied, so whatever this description sets below
      // overrides the copy and leaves the template as it was.
      go = world_.CloneDeferred(*tmpl, parent, templateMode_ && !parent);
      if (!name.empty()) go->SetName(name);
      path = parentPath + "/" + go->name();
    } else {
      if (name.empty()) name = "GameObject";
      go = templateMode_ && !parent ? world_.CreateTemplate(name)
                                    : world_.CreateObject(name, parent);
    }
    // Recorded before any later step can fail, so Cleanup also finds a half-built object.
    if (!parent) roots_.push_back(go);

    if (d.contains("tag")) {
      if (!d["tag"].is_string()) Fail(path, "tag", "expected a string");
      go->SetTag(d["tag"].get<std::string>());
    }
    if (d.contains("layer")) {
      int layer = -1;
      // The integer test comes first, so 3.0 is refused even though it is whole.
      if (!d["layer"].is_number_integer() || !JsonToInt(d["layer"], layer) || layer < 0 ||
          layer > 31)
        Fail(path, "layer", "expected a whole number from 0 to 31");
      go->SetLayer(layer);
    }
    Transform* t = go->transform();
    std::string err;
    // Position, rotation and scale are relative to the parent and hold no references, hence no
    // resolver.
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
        if (!type) Fail(path, where, "unknown component type \"" + Shown(typeName) + "\"");
        Component* comp = nullptr;
        // On a copy, an entry changes the first component of exactly that type instead of adding
        // another. Two entries of one type then write to the same component, the later one last.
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
        // Queued rather than read now: a field may refer to an object that has not been made yet.
        jobs_.push_back(FieldJob{comp, &c, path, i});
      }
    }
    if (d.contains("children")) {
      const json& children = d["children"];
      if (!children.is_array()) Fail(path, "children", "expected an array");
      // Under a template copy these are added beside the children that came with it.
      for (const json& child : children) Create(child, t, path, depth + 1);
    }
    // Last: switching off must not hide children from the steps above.
    if (d.contains("active")) {
      if (!d["active"].is_boolean()) Fail(path, "active", "expected true or false");
      go->SetActive(d["active"].get<bool>());
    }
    return go;
  }

  // Call after the last Create, when each path in the file can be resolved. Jobs run in file
  // order, and fields the file leaves out keep the value they have.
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
        // Handled apart from the described fields, through SetEnabled.
        if (key == "enabled") {
          if (!it.value().is_boolean()) Fail(job.path, where, "expected true or false");
          job.component->SetEnabled(it.value().get<bool>());
          continue;
        }
        const FieldInfo* f = type->fields.FindField(key);
        if (!f) Fail(job.path, where, "unknown field");
        std::string err;
        if (!ReadField(*f, static_cast<void*>(job.component), it.value(), resolve, err))
          Fail(job.path, where, err);
      }
    }
  }

  // Returns null with error set instead of throwing, so that ApplyFields can add the object and
  // field to the message.
  Object* Resolve(std::string_view p, std::string& error) {
    if (p.empty()) {
      error = "empty reference";
      return nullptr;
    }
    if (p.front() != '/') {
      // A template referenced by a field is copied as a top object of its own.
      try {
        // May load a file in the middle of ApplyFields; that load uses its own Loader, so jobs_
        // here is not disturbed. A template being loaded is still in the loading set at this
        // point, so a field naming its own template fails.
        return &LoadTemplateAt(world_, std::string(p), 0);
      } catch (const SceneError& e) {
        error = "no template \"" + Shown(p) + "\" (" + e.what() + ")";
        return nullptr;
      }
    }
    // This file's objects come first, because a scene being replaced is still in the world during
    // the load and may hold the same path. A template looks only within itself.
    if (GameObject* go = FindUnder(roots_, p)) return go;
    // Objects kept from an earlier scene.
    if (!templateMode_)
      if (GameObject* go = world_.Find(p)) return go;
    error = "no object at \"" + Shown(p) + "\"";
    return nullptr;
  }

  void Cleanup() {
    if (templateMode_) return;  // a broken template stays unreachable in its world
    for (GameObject* root : roots_) world_.DestroyImmediate(root);
    roots_.clear();
  }

  std::vector<GameObject*>& roots() { return roots_; }
  int height() const { return height_; }

 private:
  World& world_;
  std::string file_;
  bool templateMode_;
  int above_;       // levels above this file's top objects
  int height_ = 0;  // levels of objects made so far, copies of templates included
  std::vector<GameObject*> roots_;
  std::vector<FieldJob> jobs_;
};

}  // namespace

LoadedObjects LoadSceneText(World& world, const std::string& text, const std::string& fileName) {
  // Parsed before the batch opens, so a syntax error leaves nothing to undo.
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
  } catch (const SceneError&) {
    // Each way out has to close the batch exactly once, and here before the cleanup. SceneError is
    // caught ahead of std::exception because it already names the file and would otherwise get the
    // name twice.
    world.EndBatch();
    loader.Cleanup();
    throw;
  } catch (const std::exception& e) {
    world.EndBatch();
    loader.Cleanup();
    throw SceneError(Shown(fileName) + ": " + Printable(e.what()));
  }
  world.EndBatch();
  return LoadedObjects{loader.roots()};
}

LoadedObjects LoadSceneFile(World& world, const std::string& path) {
  return LoadSceneText(world, ReadFile(path), path);
}

// The name may contain subfolders, as in "enemies/soldier", but no ".." and no leading slash. A
// cached template returns at once, without the name or depth checks.
GameObject& LoadTemplate(World& world, const std::string& name) {
  auto& cache = world.Get<TemplateCache>();
  if (auto it = cache.templates.find(name); it != cache.templates.end()) return *it->second;
  // A NUL would end the file name early.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' ||
      name.find('\0') != std::string::npos)
    throw SceneError("bad template name \"" + Shown(name) + "\"");
  // If a includes b and b includes a, both names are in the set when a is asked for again, and the
  // load stops here instead of recursing.
  if (cache.loading.count(name))
    throw SceneError("template \"" + Shown(name) + "\" includes itself");
  std::string file = Assets::DataPath("templates/" + name + ".json");
  json doc = Parse(ReadFile(file), file);
  Loader loader(world, file, true, cache.above);
  // Inserted only after the file has parsed, so an error up to here has no entry to take back;
  // both handlers below erase it.
  cache.loading.insert(name);
  world.BeginBatch();
  try {
    if (!doc.is_object()) loader.Fail("", "", "expected one object description {...}");
    // A copy, to have somewhere to put the default name. The queued jobs point into d, so it must
    // outlive ApplyFields. With "template" present the name is left out and the copy keeps the one
    // it came with.
    json d = doc;
    if (!d.contains("name") && !d.contains("template")) d["name"] = name;
    loader.Create(d, nullptr, "");
    loader.ApplyFields();
  } catch (const SceneError&) {
    world.EndBatch();
    cache.loading.erase(name);
    throw;
  } catch (const std::exception& e) {
    world.EndBatch();
    cache.loading.erase(name);
    throw SceneError(Shown(file) + ": " + Printable(e.what()));
  }
  world.EndBatch();
  cache.loading.erase(name);
  // Exactly one root exists, as Create ran once without a parent.
  GameObject* root = loader.roots().front();
  cache.templates[name] = root;
  cache.heights[name] = loader.height();
  return *root;
}

}  // namespace sw
