// Circles its object around a point while looking at it: demo scenes and attract screens.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw {

class CameraOrbit : public Behaviour {
 public:
  Vector3 center{0, 0, 0};  // the point looked at
  float radius = 20;        // [m]
  float height = 8;         // [m] above center
  float speed = 10;         // [deg/s]; positive turns clockwise seen from above
  float angle = 0;          // [deg] current bearing from center

  void Update() override;
  static void Describe(TypeInfo<CameraOrbit>& t);
};

}  // namespace sw
