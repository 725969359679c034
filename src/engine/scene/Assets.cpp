/*
 * Keeps one process-wide table of loaders by asset kind and a cache of what they returned, so a
 * repeated request gets the same shared asset without a second load. A request by name or by
 * description looks in the cache first, then calls the loader of its kind, and stores only a
 * success. A kind's loader has to be registered before a request can load through it. File paths
 * hang off a data root that is chosen on first use unless one was set.
 */
#include "engine/scene/Assets.h"

#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sw::Assets {
namespace {

struct State {
  std::string root;
  std::map<std::string, Loader, std::less<>> loaders;
  // Described assets live here too, under "kind=" plus their dumped JSON. The cache shares
  // ownership, so an asset stays loaded until the cache is cleared and its last user lets go.
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache;  // "kind:name"
};

// A function-local static is built on the first call, so loaders can be registered even during
// static initialisation.
State& state() {
  static State s;
  return s;
}

std::string DefaultRoot() {
  if (const char* env = std::getenv("STORMWING_DATA")) return env;
    // Next to the executable's build tree when run from the repository, else ./data.
#ifdef SW_SOURCE_DIR
  std::string source = std::string(SW_SOURCE_DIR) + "/data";
  if (std::filesystem::exists(source)) return source;
#endif
  return "data";
}

}  // namespace

const std::string& dataRoot() {
  State& s = state();
  // An empty root means "not chosen yet", so setting an empty one brings the default back here.
  if (s.root.empty()) s.root = DefaultRoot();
  return s.root;
}

void SetDataRoot(std::string dir) {
  state().root = std::move(dir);
  // Names now point into another folder, so assets cached from the old one must not answer for
  // them.
  state().cache.clear();
}

std::string DataPath(std::string_view relative) {
  return dataRoot() + "/" + std::string(relative);
}

void RegisterLoader(std::string kind, Loader loader) {
  state().loaders[std::move(kind)] = std::move(loader);
}

bool HasLoader(std::string_view kind) {
  return state().loaders.count(kind) > 0;
}

std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name, std::string* error) {
  State& s = state();
  std::string key = std::string(kind) + ":" + std::string(name);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto loader = s.loaders.find(kind);
  if (loader == s.loaders.end()) {
    if (error) *error = "no loader for assets of kind " + std::string(kind);
    return nullptr;
  }
  std::string err;
  // The name is wrapped in a JSON string because one loader signature serves names and
  // descriptions.
  auto asset = loader->second(nlohmann::json(std::string(name)), err);
  if (!asset) {
    if (error)
      *error = err.empty() ? std::string(kind) + " \"" + Shown(name) + "\" not found" : err;
    return nullptr;
  }
  // A name the loader gave itself wins. WriteField saves an asset by this name.
  if (asset->name.empty()) asset->name = std::string(name);
  s.cache[key] = asset;
  return asset;
}

std::shared_ptr<Asset> Load(std::string_view kind, const nlohmann::json& value,
                            std::string& error) {
  // Strings take the by-name path, so both overloads share one cache entry per name.
  if (value.is_string()) return Load(kind, value.get<std::string>(), &error);
  State& s = state();
  auto loader = s.loaders.find(kind);
  if (loader == s.loaders.end()) {
    error = "no loader for assets of kind " + std::string(kind);
    return nullptr;
  }
  // Equal descriptions share one asset, as equal names do: surfaces described alike in a
  // scene then draw together. The dump orders keys, so their order in the file does not matter.
  std::string key = std::string(kind) + "=" + value.dump();
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto asset = loader->second(value, error);
  if (asset) s.cache[key] = asset;
  return asset;
}

void ClearCache() {
  state().cache.clear();
}

bool ReadDescription(const nlohmann::json& value, std::string_view folder, nlohmann::json& out,
                     std::string& where, std::string& error) {
  where.clear();
  if (value.is_object()) {
    out = value;
    return true;
  }
  if (!value.is_string()) {
    error = "expected a name or an object";
    return false;
  }
  const std::string name = value.get<std::string>();
  const std::string path = DataPath(std::string(folder) + "/" + name + ".json");
  std::ifstream in(path);
  if (!in) {
    error = "\"" + Shown(name) + "\": cannot open " + Shown(path);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    // The last two arguments make the parser throw on bad input and skip comments.
    out = nlohmann::json::parse(text.str(), nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    error = Shown(path) + ": " + e.what();
    return false;
  }
  if (!out.is_object()) {
    error = Shown(path) + ": the file holds one object";
    return false;
  }
  where = Shown(path) + ": ";
  return true;
}

}  // namespace sw::Assets
