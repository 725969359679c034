#include "engine/render/CameraOrbit.h"

#include <cmath>

#include "engine/core/World.h"

namespace sw {

void CameraOrbit::Describe(TypeInfo<CameraOrbit>& t) {
  t.Field("center", &CameraOrbit::center)
      .Field("radius", &CameraOrbit::radius)
      .Field("height", &CameraOrbit::height)
      .Field("speed", &CameraOrbit::speed)
      .Field("angle", &CameraOrbit::angle);
}

void CameraOrbit::Update() {
  angle = Repeat(angle + speed * Time::deltaTime(), 360);
  const float a = angle * kDeg2Rad;
  // Bearing 0 is south of the centre (looking north, +z); it grows clockwise seen from above.
  const Vector3 offset{-std::sin(a) * radius, height, -std::cos(a) * radius};
  transform()->SetPosition(center + offset);
  transform()->LookAt(center);
}

}  // namespace sw
