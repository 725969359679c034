/*
 * Serves one triangle list, built-in or supplied, as world triangles, as a Bullet shape and as a
 * change fingerprint. All of these go through localTriangles, so they agree on the source.
 * CreateShape picks a convex hull or an exact triangle mesh according to convexOnly.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace sw {

namespace {

// Bullet's mesh shape only points at its triangles; this one owns them.
struct OwnedMeshShape : btBvhTriangleMeshShape {
  // The base builds its bounding tree from m during construction, so m must hold all its triangles
  // by then. The shape deletes m when it is destroyed.
  explicit OwnedMeshShape(btTriangleMesh* m) : btBvhTriangleMeshShape(m, true), mesh(m) {}
  std::unique_ptr<btTriangleMesh> mesh;
};

const std::vector<Vector3>& BuiltIn(const std::string& name) {
  static const std::vector<Vector3> kNone;
  static const std::vector<Vector3> kPlane = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5},
                                              {-5, 0, -5}, {5, 0, 5},  {5, 0, -5}};
  static const std::vector<Vector3> kCube = [] {
    std::vector<Vector3> v;
    physics_detail::AppendBoxTriangles(v, Matrix4(1.0f), Vector3(0.5f));
    return v;
  }();
  if (name == "plane") return kPlane;
  if (name == "cube") return kCube;
  // An unknown name gives an empty list, so such a collider has no triangles and no Bullet shape.
  return kNone;
}

}  // namespace

void MeshCollider::SetTriangles(std::vector<Vector3> tris) {
  triangles = std::move(tris);
  // FillShapeParams samples just the count and the end vertices; the version is what reveals a
  // change in the middle of a list of equal length.
  ++version_;
}

const std::vector<Vector3>& MeshCollider::localTriangles() const {
  return shape.empty() ? triangles : BuiltIn(shape);
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& out) const {
  const std::vector<Vector3>& local = localTriangles();
  const Matrix4 m = shapeToWorld();
  // Rounds down to whole triangles: 8 vertices give 6, and the last two are ignored.
  const size_t n = local.size() / 3 * 3;
  for (size_t i = 0; i < n; ++i) out.push_back(Vector3(m * Vector4(local[i], 1.0f)));
}

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale, bool convexOnly) const {
  const std::vector<Vector3>& local = localTriangles();
  const size_t n = local.size() / 3 * 3;
  if (n == 0) return nullptr;
  if (convexOnly) {
    auto* hull = new btConvexHullShape();
    // The false puts off the bounding box update, which is then done once after the last point.
    for (size_t i = 0; i < n; ++i) hull->addPoint(ToBt(local[i] * scale), false);
    hull->recalcLocalAabb();
    return hull;
  }
  auto* mesh = new btTriangleMesh();
  // Scale is baked into the vertices, so a different scale needs a new shape.
  for (size_t i = 0; i < n; i += 3)
    mesh->addTriangle(ToBt(local[i] * scale), ToBt(local[i + 1] * scale),
                      ToBt(local[i + 2] * scale), false);
  return new OwnedMeshShape(mesh);
}

void MeshCollider::FillShapeParams(float* p) const {
  const std::vector<Vector3>& local = localTriangles();
  p[0] = static_cast<float>(local.size());
  p[1] = static_cast<float>(version_);
  // The name is reduced to its length plus its first character, which tells the built-ins apart:
  // "plane" gives 5 + 112 = 117 and "cube" 4 + 99 = 103.
  p[2] = static_cast<float>(shape.size()) + (shape.empty() ? 0.0f : shape[0]);
  // An empty list has no front or back to read, so slots 3 to 7 keep what the caller put there.
  if (!local.empty()) {
    p[3] = local.front().x;
    p[4] = local.front().z;
    p[5] = local.back().x;
    p[6] = local.back().y;
    p[7] = local.back().z;
  }
}

void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
  t.Field("shape", &MeshCollider::shape).Field("triangles", &MeshCollider::triangles);
}

}  // namespace sw
