/*
 * Builds the named primitive meshes on the CPU and hands each out as one shared object. Load takes
 * a JSON string to BuiltIn, which looks in a process-wide cache and calls Make on a miss; Make
 * fills the vertex and index arrays through Builder and then measures the bounding sphere. Nothing
 * here creates GL objects. The GPU copy in Mesh::gpu is filled elsewhere, at draw time, and is
 * only released by the destructor.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/render/GpuContext.h"

namespace sw {

// GL names mean something only in the context that made them. If that context is gone or was
// replaced, the generations differ and the names are dropped without a GL call, since they could
// belong to other objects by now.
Mesh::~Mesh() {
  if (gpu.vao && gpu.generation == gpu::generation()) {
    glDeleteVertexArrays(1, &gpu.vao);
    GLuint buffers[2] = {gpu.vbo, gpu.ibo};
    glDeleteBuffers(2, buffers);
  }
}

// Takes the middle of the bounding box as the centre and the farthest vertex from it as the
// radius, so the sphere encloses the mesh but need not be the smallest one. The cube spans -0.5 to
// 0.5, which gives centre 0 and radius sqrt(0.75), about 0.866. A mesh without vertices keeps its
// old bounds.
void Mesh::ComputeBounds() {
  if (vertices.empty()) return;
  Vector3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  boundsCenter = (lo + hi) * 0.5f;
  boundsRadius = 0;
  for (const Vertex& v : vertices)
    boundsRadius = std::max(boundsRadius, glm::length(v.position - boundsCenter));
}

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  explicit Builder(Mesh& m) : m_(m) {}
  // Returns the new vertex's index, which the callers feed to Tri and Quad.
  uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
    m_.vertices.push_back({p, n, uv});
    return uint32_t(m_.vertices.size() - 1);
  }
  // Orders the corners so that the triangle's front faces along its vertices' normals: the
  // renderer culls back faces, and no generator below has to get the winding right by hand.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 pa = m_.vertices[a].position, pb = m_.vertices[b].position,
                  pc = m_.vertices[c].position;
    // The sum of the three normals stands for the facing of the whole triangle; its length does
    // not matter because only the sign of the dot product is used.
    const Vector3 n = m_.vertices[a].normal + m_.vertices[b].normal + m_.vertices[c].normal;
    if (glm::dot(glm::cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }
  // Corners go round the perimeter, since the split runs along the diagonal a-c.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  // A grid on a surface of revolution about +y: profile(t) gives (radius, y, normal radial,
  // normal y) for t in [0, 1] from bottom to top.
  template <class F>
  void Revolve(int segments, int rings, F profile, float v0, float v1) {
    // Indices are offset by the vertices already present, so several calls can add parts to one
    // mesh, as the capsule does. Both segments and rings must be at least 1 because they are
    // divisors.
    const uint32_t base = uint32_t(m_.vertices.size());
    for (int r = 0; r <= rings; ++r) {
      const float t = float(r) / rings;
      const glm::vec4 p = profile(t);
      // Runs to segments inclusive: the last column repeats the first position but has u = 1
      // instead of 0, so the texture does not run backwards across the seam. The sphere gets 25 x
      // 17 = 425 vertices this way.
      for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * s / segments;
        const float cx = std::sin(a), cz = std::cos(a);
        Add({p.x * cx, p.y, p.x * cz}, glm::normalize(Vector3{p.z * cx, p.w, p.z * cz}),
            {float(s) / segments, v0 + (v1 - v0) * t});
      }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        const uint32_t i = base + r * row + s;
        // Degenerate triangles at the poles are harmless and keep the code short.
        Quad(i, i + 1, i + 1 + row, i + row);
      }
  }
  void Disc(int segments, float y, float radius, float ny) {
    // Has vertices of its own instead of sharing the side's rim, because the flat cap needs the
    // normal (0, ny, 0) there.
    const uint32_t c = Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const uint32_t first = uint32_t(m_.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float a = 2 * kPi * s / segments;
      Add({radius * std::sin(a), y, radius * std::cos(a)}, {0, ny, 0},
          {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    // The rim repeats its first point at the end, so first + s + 1 needs no wrap-around.
    for (int s = 0; s < segments; ++s) Tri(c, first + s, first + s + 1);
  }

 private:
  Mesh& m_;
};

std::shared_ptr<Mesh> Make(std::string_view name) {
  auto m = std::make_shared<Mesh>();
  m->name = std::string(name);
  Builder b(*m);
  constexpr int kSeg = 24;
  if (name == "cube") {
    const Vector3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    // Each face gets four vertices of its own, 24 in total, so that normals stay flat and do not
    // blend round the edges.
    for (const Vector3& n : normals) {
      // Two axes spanning the face.
      const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{-n.z, 0, n.x};
      const Vector3 v = glm::cross(n, u);
      const Vector3 c = n * 0.5f;
      const uint32_t i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
      const uint32_t i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
      const uint32_t i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
      const uint32_t i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
      b.Quad(i0, i1, i2, i3);
    }
  } else if (name == "sphere") {
    b.Revolve(
        kSeg, 16,
        [](float t) {
          // Latitude from -90 to +90 degrees: t = 0.5 is the equator, with radius 0.5 and y = 0.
          const float phi = kPi * (t - 0.5f);
          return glm::vec4(0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi),
                           std::sin(phi));
        },
        0, 1);
  } else if (name == "capsule") {
    // Hemisphere, 1 m of side, hemisphere: 2 m tall, 0.5 m radius.
    b.Revolve(
        kSeg, 8,
        [](float t) {
          // From the pole at y = -1 to the equator at y = -0.5. The side starts there with the
          // same horizontal normal, so no shading edge shows at the join.
          const float phi = kPi * 0.5f * (t - 1);
          return glm::vec4(0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi),
                           std::sin(phi));
        },
        0, 0.25f);
    b.Revolve(
        kSeg, 1, [](float t) { return glm::vec4(0.5f, t - 0.5f, 1, 0); }, 0.25f, 0.75f);
    b.Revolve(
        kSeg, 8,
        [](float t) {
          const float phi = kPi * 0.5f * t;
          return glm::vec4(0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi),
                           std::sin(phi));
        },
        0.75f, 1);
  } else if (name == "cylinder") {
    b.Revolve(
        kSeg, 1, [](float t) { return glm::vec4(0.5f, 2 * t - 1, 1, 0); }, 0, 1);
    b.Disc(kSeg, 1, 0.5f, 1);
    b.Disc(kSeg, -1, 0.5f, -1);
  } else if (name == "cone") {
    // Base at y = -0.5, apex at +0.5; the side normal leans up by the half-angle.
    b.Revolve(
        kSeg, 1, [](float t) { return glm::vec4(0.5f * (1 - t), t - 0.5f, 1, 0.5f); }, 0, 1);
    b.Disc(kSeg, -0.5f, 0.5f, -1);
  } else if (name == "plane") {
    // The corner order is free here and for the quad: Tri takes the facing from the normals.
    const uint32_t i0 = b.Add({-5, 0, -5}, {0, 1, 0}, {0, 0});
    const uint32_t i1 = b.Add({5, 0, -5}, {0, 1, 0}, {1, 0});
    const uint32_t i2 = b.Add({5, 0, 5}, {0, 1, 0}, {1, 1});
    const uint32_t i3 = b.Add({-5, 0, 5}, {0, 1, 0}, {0, 1});
    b.Quad(i0, i1, i2, i3);
  } else if (name == "quad") {
    const uint32_t i0 = b.Add({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
    const uint32_t i1 = b.Add({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
    const uint32_t i2 = b.Add({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
    const uint32_t i3 = b.Add({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
    b.Quad(i0, i1, i2, i3);
  } else {
    return nullptr;
  }
  // Has to follow the last Add, as it reads the finished vertices.
  m->ComputeBounds();
  return m;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::BuiltIn(std::string_view name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<Mesh>> cache;
  // Held while the mesh is built too, so two threads asking for a new name cannot each make one.
  // The cache keeps its own reference, so a mesh stays alive when its last user lets go.
  std::lock_guard lock(mutex);
  auto it = cache.find(std::string(name));
  if (it != cache.end()) return it->second;
  auto m = Make(name);
  // Unknown names are not remembered; asking again runs Make again and returns null again.
  if (m) cache.emplace(std::string(name), m);
  return m;
}

// A value that is not a string and a string that names no primitive end in the same message. On
// success error is left untouched.
std::shared_ptr<Asset> Mesh::Load(const nlohmann::json& value, std::string& error) {
  if (value.is_string())
    if (auto m = BuiltIn(value.get<std::string>())) return m;
  error =
      "mesh: expected one of \"cube\", \"sphere\", \"capsule\", \"cylinder\", \"cone\", "
      "\"plane\", \"quad\"";
  return nullptr;
}

}  // namespace sw
