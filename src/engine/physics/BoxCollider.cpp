#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsInternal.h"

namespace sw {

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& out) const {
  physics_detail::AppendBoxTriangles(out, shapeToWorld(), size * 0.5f);
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale, bool) const {
  Vector3 half = glm::abs(size * scale) * 0.5f;
  auto* box = new btBoxShape(ToBt(half));
  // Bullet keeps the outer size but rounds corners by the margin; thin boxes need a thin one.
  float smallest = std::min(half.x, std::min(half.y, half.z));
  box->setMargin(std::min(0.04f, smallest * 0.5f));
  return box;
}

void BoxCollider::FillShapeParams(float* p) const {
  p[0] = size.x;
  p[1] = size.y;
  p[2] = size.z;
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
  t.Field("size", &BoxCollider::size);
}

}  // namespace sw
