#pragma once

#include "engine/physics/Collider.h"

namespace sw {

// The radius scales with the larger of the two axes across the capsule, the height with its own.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // [m]
  float height = 2.0f;  // end to end, caps included [m]
  int direction = 1;    // axis of the capsule: 0 = x, 1 = y, 2 = z

  void AppendWorldTriangles(std::vector<Vector3>& out) const override;
  btCollisionShape* CreateShape(const Vector3& scale, bool convexOnly) const override;
  void FillShapeParams(float* params) const override;
  bool SharesShapes() const override { return true; }
  static void Describe(TypeInfo<CapsuleCollider>& t);

  // Half the cylinder part and the radius, in world units.
  void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;
};

}  // namespace sw
