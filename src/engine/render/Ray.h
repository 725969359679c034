// A half-line in world space: what the camera casts through a screen point.
#pragma once

#include "engine/math/Math.h"

namespace sw {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sw
