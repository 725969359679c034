#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/render/GpuContext.h"
#include "engine/render/ImageFile.h"
#include "engine/scene/Assets.h"

namespace sw {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  pixels_.resize(size_t(width_) * height_ * 4, 255);
}

Texture::~Texture() {
  if (glName_ && generation_ == gpu::generation()) glDeleteTextures(1, &glName_);
}

uint32_t Texture::nativeHandle() const {
  const uint32_t gen = gpu::generation();
  if (gen == 0) return 0;
  if (glName_ && generation_ == gen) return glName_;
  GLuint glName = 0;
  glGenTextures(1, &glName);
  glBindTexture(GL_TEXTURE_2D, glName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL's first row is the bottom one; uploading top-first flips v, which the meshes' uvs expect.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels_.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glName_ = glName;
  generation_ = gen;
  return glName_;
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, std::string* error) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  if (!ReadImage(path, w, h, rgba, error)) return nullptr;
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

std::shared_ptr<Asset> Texture::Load(const nlohmann::json& value, std::string& error) {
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
  std::shared_ptr<Texture> tex = Generate(name);
  if (!tex) {
    const std::string path = Assets::DataPath("textures/" + name + ".png");
    std::string why;
    tex = FromFile(path, &why);
    if (!tex) {
      error = "texture \"" + name + "\" is neither built in nor readable: " + why;
      return nullptr;
    }
  }
  tex->name = name;
  tex->repeat = repeat;
  return tex;
}

namespace {

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// White pixels whose alpha comes from a coverage function of the pixel centre in [0, 1]^2,
// so that every generated texture tints cleanly with a material or GUI colour; a picture with a
// colour of its own passes it as rgb.
std::shared_ptr<Texture> Coverage(int w, int h, const std::function<float(float, float)>& f,
                                  float rgbFloor = 1,
                                  std::array<uint8_t, 3> rgb = {255, 255, 255}) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      const float a = std::clamp(f(u, v), 0.0f, 1.0f);
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      const float shade = rgbFloor + (1 - rgbFloor) * a;
      for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(rgb[i] * shade));
      p[3] = uint8_t(std::lround(255 * a));
    }
  return std::make_shared<Texture>(w, h, std::move(px));
}

// Anti-aliased band of half-width hw around distance d = 0, in units of the texture size.
float Band(float d, float hw, float px) {
  return 1 - Smooth(hw - px, hw + px, std::fabs(d));
}

// Brackets at the four corners of a square frame edge from the middle, arm long and hw thick.
float Corners(float u, float v, float edge, float arm, float hw, float px) {
  const float ax = std::fabs(u - 0.5f), ay = std::fabs(v - 0.5f);
  float a = 0;
  if (ay > edge - arm && ay < edge + hw) a = std::max(a, Band(ax - edge, hw, px));
  if (ax > edge - arm && ax < edge + hw) a = std::max(a, Band(ay - edge, hw, px));
  return a;
}

}  // namespace

std::shared_ptr<Texture> Texture::Generate(std::string_view name) {
  constexpr float kPx = 1.0f / 64;
  if (name == "white") return std::make_shared<Texture>(4, 4, std::vector<uint8_t>(64, 255));
  if (name == "circle")
    return Coverage(64, 64, [](float u, float v) {
      const float r = std::hypot(u - 0.5f, v - 0.5f);
      return 1 - Smooth(0.5f - 1.5f * kPx, 0.5f, r);
    });
  if (name == "soft_particle")
    return Coverage(64, 64, [](float u, float v) {
      const float r = std::min(1.0f, 2 * std::hypot(u - 0.5f, v - 0.5f));
      const float a = 1 - r * r;
      return a * a;
    });
  if (name == "rain_streak")
    // A thin upright stroke fading out at both ends: a falling drop on a camera-facing quad.
    return Coverage(16, 64, [](float u, float v) {
      const float along = 1 - Smooth(0.25f, 0.5f, std::fabs(v - 0.5f));
      return Band(u - 0.5f, 1.0f / 16, 1.0f / 16) * along;
    });
  if (name == "radar_blip")
    return Coverage(16, 16, [](float u, float v) {
      const float r = 2 * std::hypot(u - 0.5f, v - 0.5f);
      return 1 - Smooth(0.6f, 1.0f, r);
    });
  if (name == "crosshair")
    // Four strokes with a gap in the middle and a dot at the centre.
    return Coverage(64, 64, [](float u, float v) {
      const float x = u - 0.5f, y = v - 0.5f;
      const float ax = std::fabs(x), ay = std::fabs(y);
      float a = 0;
      if (ay > 0.12f && ay < 0.46f) a = std::max(a, Band(x, 1.2f * kPx, kPx));
      if (ax > 0.12f && ax < 0.46f) a = std::max(a, Band(y, 1.2f * kPx, kPx));
      a = std::max(a, 1 - Smooth(1.5f * kPx, 2.5f * kPx, std::hypot(x, y)));
      return a;
    });
  if (name == "lock_marker")
    // Square brackets at the four corners of a frame.
    return Coverage(64, 64,
                    [](float u, float v) { return Corners(u, v, 0.44f, 0.16f, 1.6f * kPx, kPx); });
  if (name == "lock_locked")
    // The locked target: the lock marker's corners closed in red, with a diamond at the centre.
    return Coverage(64, 64,
                    [](float u, float v) {
                      const float diamond = std::fabs(u - 0.5f) + std::fabs(v - 0.5f) - 0.1f;
                      return std::max(Corners(u, v, 0.4f, 0.2f, 2.2f * kPx, kPx),
                                      Band(diamond, 1.6f * kPx, kPx));
                    },
                    1, {255, 70, 50});
  if (name == "hit_crack") {
    // A splintered hit on the canopy: a hot core and jagged cracks running out from it, reddish
    // and see-through, for the jet's hit flashes.
    constexpr int kSize = 128;
    std::vector<uint8_t> px(size_t(kSize) * kSize * 4);
    // Angle and reach of each crack [rad, share of the half-size].
    constexpr float kRays[][2] = {{0.2f, 0.95f}, {1.1f, 0.7f},  {1.9f, 0.9f},  {2.6f, 0.6f},
                                  {3.5f, 1.0f},  {4.3f, 0.75f}, {5.0f, 0.85f}, {5.8f, 0.65f}};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float u = (x + 0.5f) / kSize - 0.5f, v = (y + 0.5f) / kSize - 0.5f;
        const float r = std::hypot(u, v), ang = std::atan2(v, u);
        float crack = 0;
        for (const auto& ray : kRays) {
          // Each crack zigzags a little and thins toward its end.
          const float reach = 0.5f * ray[1];
          if (r > reach) continue;
          const float a = ray[0] + 0.05f * std::sin(r * 60 + ray[0] * 7);
          const float off = std::fabs(std::remainder(ang - a, 6.2831853f)) * r;
          crack = std::max(crack, Band(off, 0.006f * (1 - r / reach) + 0.001f, 0.004f));
        }
        const float core = 1 - Smooth(0.0f, 0.1f, r);
        const float haze = 0.25f * (1 - Smooth(0.05f, 0.5f, r));
        const float a = std::clamp(std::max({crack, core, haze}), 0.0f, 1.0f);
        uint8_t* p = &px[(size_t(y) * kSize + x) * 4];
        p[0] = 255;
        p[1] = uint8_t(std::lround(90 + 140 * std::max(core, crack * 0.7f)));
        p[2] = uint8_t(std::lround(60 + 120 * core));
        p[3] = uint8_t(std::lround(255 * a));
      }
    return std::make_shared<Texture>(kSize, kSize, std::move(px));
  }
  if (name == "radar_compass")
    // An arrowhead pointing up with a notched tail: the heading in the middle of a radar.
    return Coverage(32, 32, [](float u, float v) {
      constexpr float px = 1.0f / 32;
      const float x = std::fabs(u - 0.5f);
      if (v < 0.1f || v > 0.9f) return 0.0f;
      const float edge = (v - 0.1f) * 0.5f;                    // half-width, growing downward
      const float notch = std::max(0.0f, (v - 0.62f) * 1.3f);  // the tail's cut
      return (1 - Smooth(edge - px, edge + px, x)) * Smooth(notch - px, notch + px, x + px);
    });
  if (name == "radar_back")
    // A translucent disc with range rings and a cross, edged brighter.
    return Coverage(
        128, 128,
        [](float u, float v) {
          const float p = 1.0f / 128;
          const float x = u - 0.5f, y = v - 0.5f, r = std::hypot(x, y);
          if (r > 0.5f) return 0.0f;
          float a = 0.35f;
          a = std::max(a, Band(r - 0.485f, 1.5f * p, p));
          a = std::max(a, 0.8f * Band(r - 0.33f, 0.6f * p, p));
          a = std::max(a, 0.8f * Band(r - 0.17f, 0.6f * p, p));
          a = std::max(a, 0.6f * Band(x, 0.6f * p, p));
          a = std::max(a, 0.6f * Band(y, 0.6f * p, p));
          return a * (1 - Smooth(0.5f - p, 0.5f, r));
        },
        0.6f);
  if (name == "bar_fill") {
    // Opaque, brighter along the top edge for a slightly rounded look once tinted.
    std::vector<uint8_t> px(8 * 32 * 4, 255);
    for (int y = 0; y < 32; ++y) {
      const float v = (y + 0.5f) / 32;
      const auto shade = uint8_t(std::lround(255 * (0.72f + 0.28f * (1 - v) * (1 - v))));
      for (int x = 0; x < 8; ++x)
        for (int c = 0; c < 3; ++c) px[(size_t(y) * 8 + x) * 4 + c] = shade;
    }
    return std::make_shared<Texture>(8, 32, std::move(px));
  }
  return nullptr;
}

}  // namespace sw
