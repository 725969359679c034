// Named assets (sound clips, textures, materials, meshes) loaded from data/ on first use and
// shared. Each asset kind registers a loader; scene fields of type AssetRef<T> name them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"

namespace sw {

namespace Assets {

// The data folder (scenes, templates, sounds, textures, build.json).
const std::string& dataRoot();
void SetDataRoot(std::string dir);
std::string DataPath(std::string_view relative);  // dataRoot()/relative

// A loader gets either a name (string) or an inline description (object) from a scene file and
// returns the asset, or null with error set.
using Loader =
    std::function<std::shared_ptr<Asset>(const nlohmann::json& value, std::string& error)>;
void RegisterLoader(std::string kind, Loader loader);
bool HasLoader(std::string_view kind);

// Loads by name or by an inline description, cached per kind and name or description (equal
// descriptions give one shared asset). Null with error set when it fails.
std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name,
                            std::string* error = nullptr);
std::shared_ptr<Asset> Load(std::string_view kind, const nlohmann::json& value, std::string& error);
template <class T>
std::shared_ptr<T> Load(std::string_view name) {
  return std::dynamic_pointer_cast<T>(Load(T::kAssetKind, name));
}
void ClearCache();

// The description of a described asset: value itself when it is an object, else the one object
// in data/<folder>/<name>.json (comments allowed). `where` is "<path>: " for messages about
// the file's contents, empty inline. False with error naming the file or the mistake.
bool ReadDescription(const nlohmann::json& value, std::string_view folder, nlohmann::json& out,
                     std::string& where, std::string& error);

}  // namespace Assets

}  // namespace sw
