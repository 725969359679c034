// Triangle meshes: the built-in primitives that scenes and templates compose models from.
// Sizes follow the usual conventions: cube 1 m, sphere 1 m across, capsule and cylinder 2 m
// tall and 1 m across, cone 1 m tall, plane 10 x 10 m facing up, quad 1 x 1 m facing -z.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"

namespace sw {

struct Vertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

class Mesh final : public Asset {
 public:
  static constexpr const char* kAssetKind = "Mesh";
  ~Mesh() override;

  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // triangles, front faces wound to face their normals
  Vector3 boundsCenter{0, 0, 0};
  float boundsRadius = 0;  // [m] bounding sphere around boundsCenter

  // "cube", "sphere", "capsule", "cylinder", "cone", "plane", "quad"; null for other names.
  // Shared: every call with one name returns the same mesh.
  static std::shared_ptr<Mesh> BuiltIn(std::string_view name);
  // The asset loader: the name of a built-in.
  static std::shared_ptr<Asset> Load(const nlohmann::json& value, std::string& error);
  void ComputeBounds();

  // GPU copy, managed by the renderer.
  struct Gpu {
    uint32_t vao = 0, vbo = 0, ibo = 0, generation = 0;
  };
  mutable Gpu gpu;
};

}  // namespace sw
