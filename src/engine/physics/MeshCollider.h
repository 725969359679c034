#pragma once

#include <string>

#include "engine/physics/Collider.h"

namespace sw {

// Level geometry: a triangle soup in local space, or a built-in shape. Static colliders use the
// triangles as they are; under a Rigidbody the convex hull of their vertices stands in.
class MeshCollider : public Collider {
 public:
  // Built-in geometry when not empty: "plane" (10 x 10 m in x/z, facing +y) or "cube" (1 m).
  std::string shape;
  std::vector<Vector3> triangles;  // three local vertices per triangle [m]

  // Replaces the triangles; the Bullet mesh is rebuilt before the next step or query.
  void SetTriangles(std::vector<Vector3> tris);
  // The local triangles in use: the built-in shape's or the soup.
  const std::vector<Vector3>& localTriangles() const;

  void AppendWorldTriangles(std::vector<Vector3>& out) const override;
  btCollisionShape* CreateShape(const Vector3& scale, bool convexOnly) const override;
  void FillShapeParams(float* params) const override;
  static void Describe(TypeInfo<MeshCollider>& t);

 private:
  uint32_t version_ = 0;
};

}  // namespace sw
