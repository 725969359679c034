/*
 * A collider whose Bullet shape depends only on size and world scale, so equal boxes may share one
 * shape and a changed size leads to a rebuild.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace sw {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};  // edge lengths before the transform's scale [m]

  void AppendWorldTriangles(std::vector<Vector3>& out) const override;
  btCollisionShape* CreateShape(const Vector3& scale, bool convexOnly) const override;
  void FillShapeParams(float* params) const override;
  bool SharesShapes() const override { return true; }
  static void Describe(TypeInfo<BoxCollider>& t);
};

}  // namespace sw
