// Lines and wire shapes that any code may ask for; the renderer draws primitives() each frame.
// Shapes without a duration last one frame. The headless runner never draws them.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace sw::DebugDraw {

enum class Kind { Line, Sphere, Box };

struct Primitive {
  Kind kind = Kind::Line;
  Vector3 a{0, 0, 0};               // line start, sphere or box centre [m]
  Vector3 b{0, 0, 0};               // line end, box size [m]
  float radius = 0;                 // sphere [m]
  Quaternion rotation{1, 0, 0, 0};  // box
  Color color;
  double expires = 0;  // game time after which it goes [s]
};

void Line(const Vector3& a, const Vector3& b, const Color& color = Color::white(),
          float duration = 0);
void Ray(const Vector3& origin, const Vector3& direction, const Color& color = Color::white(),
         float duration = 0);
void Sphere(const Vector3& centre, float radius, const Color& color = Color::white(),
            float duration = 0);
void Box(const Vector3& centre, const Vector3& size, const Quaternion& rotation = Identity(),
         const Color& color = Color::white(), float duration = 0);

const std::vector<Primitive>& primitives();
// Drops what has expired by game time now; the physics subsystem calls it at the end of a frame.
void EndFrame(double now);
void Clear();

}  // namespace sw::DebugDraw
