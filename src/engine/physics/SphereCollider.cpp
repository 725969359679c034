/*
 * Turns a sphere into world-space triangles, built as a capsule of zero length, and into a Bullet
 * shape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace sw {

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& out) const {
  const Transform* t = transform();
  physics_detail::AppendCapsuleTriangles(out, t->TransformPoint(center), t->rotation(), 1, 0.0f,
                                         radius * physics_detail::MaxAbs(t->lossyScale()));
}

// The flag is ignored because a sphere is already convex. Radius 0.5 under scale (1, 3, 2) gives
// 1.5.
btCollisionShape* SphereCollider::CreateShape(const Vector3& scale, bool) const {
  return new btSphereShape(std::abs(radius) * physics_detail::MaxAbs(scale));
}

void SphereCollider::FillShapeParams(float* p) const {
  p[0] = radius;
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
  t.Field("radius", &SphereCollider::radius);
}

}  // namespace sw
