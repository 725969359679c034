// An RGBA8 image: a PNG from data/textures or one of the built-in generated ones. The pixels
// stay on the CPU side; the GPU copy is made the first time something draws with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"

namespace sw {

class Texture final : public Asset {
 public:
  static constexpr const char* kAssetKind = "Texture";

  // pixels: width * height * 4 bytes, rows from the top.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  bool repeat = false;  // wrap instead of clamping at the edges (ground, tiles)

  // The GL texture name (for the GUI pass too); uploaded on first call. 0 without a context.
  uint32_t nativeHandle() const;

  // Built-in generated textures: "white", "crosshair", "lock_marker", "radar_blip",
  // "radar_back", "radar_compass", "bar_fill", "circle", "soft_particle", "rain_streak". Null
  // for other names.
  static std::shared_ptr<Texture> Generate(std::string_view name);
  // A PNG (or any format stb_image reads). Null with error set when it fails.
  static std::shared_ptr<Texture> FromFile(const std::string& path, std::string* error);
  // The asset loader: a name (built in, else data/textures/<name>.png) or
  // {"name": ..., "repeat": true}.
  static std::shared_ptr<Asset> Load(const nlohmann::json& value, std::string& error);

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  mutable uint32_t glName_ = 0;
  mutable uint32_t generation_ = 0;
};

}  // namespace sw
