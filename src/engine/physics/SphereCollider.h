#pragma once

#include "engine/physics/Collider.h"

namespace sw {

// Scaled by the largest axis of the transform's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // [m]

  void AppendWorldTriangles(std::vector<Vector3>& out) const override;
  btCollisionShape* CreateShape(const Vector3& scale, bool convexOnly) const override;
  void FillShapeParams(float* params) const override;
  bool SharesShapes() const override { return true; }
  static void Describe(TypeInfo<SphereCollider>& t);
};

}  // namespace sw
