// How a surface looks: colour, optional texture, lit or unlit, opaque or blended. Scene files
// name one from data/materials/<name>.json or describe it inline:
//   {"color": [1, 0, 0, 1], "texture": "white", "transparent": true, "unlit": false}
// Colours take the same forms as every colour field ("#ff0000" or [1, 0, 0]).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"
#include "engine/render/Texture.h"

namespace sw {

class Material final : public Asset {
 public:
  static constexpr const char* kAssetKind = "Material";

  Color color = Color::white();     // multiplies the texture; alpha is used when transparent
  AssetRef<Texture> texture;        // none: plain colour
  bool transparent = false;         // alpha-blended, drawn after the opaque surfaces
  bool additive = false;            // with transparent: adds light (glows, flames)
  bool unlit = false;               // colour as is, no lighting (emissive signs, markers)
  Color emission = Color::black();  // added after lighting
  Vector2 tiling{1, 1};             // texture repeats across the surface
  bool fog = true;                  // affected by the scene's fog

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  // The keys of a description are these fields' names; values read as any scene field's do.
  static void Describe(RecordBuilder<Material>& r);
  // The asset loader: "default", a file's name, or an inline description.
  static std::shared_ptr<Asset> Load(const nlohmann::json& value, std::string& error);
};

}  // namespace sw
