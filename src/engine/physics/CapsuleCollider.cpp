/*
 * Turns a local radius, height and direction into a world-space capsule. Dimensions does the
 * scaling for the segment query, the triangle output and the Bullet shape, so these agree on size
 * as long as they are given the same scale. The first two read the transform's lossy scale
 * themselves, while CreateShape takes the scale from its caller.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace sw {

namespace {

int Axis(int direction) {
  return direction < 0 || direction > 2 ? 1 : direction;
}

// World radius and cylinder half length for a scale.
void Dimensions(const CapsuleCollider& c, const Vector3& scale, float& r, float& halfLength) {
  // With radius 0.5, height 2, direction 1 and scale (2, 3, 1), across is 2, r is 1, h is 6 and
  // halfLength is 3 - 1 = 2.
  const int axis = Axis(c.direction);
  const Vector3 s = glm::abs(scale);
  const float across = axis == 0   ? std::max(s.y, s.z)
                       : axis == 1 ? std::max(s.x, s.z)
                                   : std::max(s.x, s.y);
  r = std::abs(c.radius) * across;
  const float h = std::abs(c.height) * s[axis];
  // A height below twice the radius would give a negative length; clamping to 0 leaves a sphere of
  // radius r.
  halfLength = std::max(0.0f, h * 0.5f - r);
}

}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
  const Transform* t = transform();
  float halfLength = 0;
  Dimensions(*this, t->lossyScale(), worldRadius, halfLength);
  Vector3 axis(0, 0, 0);
  axis[Axis(direction)] = 1;
  const Vector3 c = t->TransformPoint(center);
  // Only the rotation is applied, because halfLength already carries the scale.
  const Vector3 d = t->rotation() * axis * halfLength;
  a = c - d;
  b = c + d;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& out) const {
  const Transform* t = transform();
  float r = 0, halfLength = 0;
  Dimensions(*this, t->lossyScale(), r, halfLength);
  physics_detail::AppendCapsuleTriangles(out, t->TransformPoint(center), t->rotation(),
                                         Axis(direction), halfLength, r);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale, bool) const {
  float r = 0, halfLength = 0;
  Dimensions(*this, scale, r, halfLength);
  switch (Axis(direction)) {
    case 0:
      // Bullet's capsule height is the distance between the cap centres, so the caps are left out.
      return new btCapsuleShapeX(r, 2 * halfLength);
    case 2:
      return new btCapsuleShapeZ(r, 2 * halfLength);
    default:
      return new btCapsuleShape(r, 2 * halfLength);
  }
}

void CapsuleCollider::FillShapeParams(float* p) const {
  p[0] = radius;
  p[1] = height;
  p[2] = static_cast<float>(direction);
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
  t.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

}  // namespace sw
