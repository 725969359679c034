/*
 * Collects debug shapes in one process-wide list until their game time runs out. The shape
 * functions fill a Primitive and pass it to Add, which stamps its expiry; primitives() exposes the
 * list and EndFrame prunes it.
 */
#include "engine/physics/DebugDraw.h"

#include <algorithm>

#include "engine/core/World.h"

namespace sw::DebugDraw {

namespace {

// A runaway caller must not grow this without bound while nothing draws it.
constexpr size_t kMaxPrimitives = 1 << 16;

std::vector<Primitive>& List() {
  static std::vector<Primitive> list;
  return list;
}

void Add(Primitive p, float duration) {
  auto& list = List();
  // When the list is full the new shape is dropped and the old ones stay.
  if (list.size() >= kMaxPrimitives) return;
  const World* w = World::current();
  // A negative duration counts as 0, and without a current world time starts at 0.
  p.expires = (w ? w->time().time : 0.0) + std::max(0.0f, duration);
  list.push_back(p);
}

}  // namespace

void Line(const Vector3& a, const Vector3& b, const Color& color, float duration) {
  Primitive p;
  p.kind = Kind::Line;
  p.a = a;
  p.b = b;
  p.color = color;
  Add(p, duration);
}

void Ray(const Vector3& origin, const Vector3& direction, const Color& color, float duration) {
  Line(origin, origin + direction, color, duration);
}

void Sphere(const Vector3& centre, float radius, const Color& color, float duration) {
  Primitive p;
  p.kind = Kind::Sphere;
  p.a = centre;
  p.radius = radius;
  p.color = color;
  Add(p, duration);
}

void Box(const Vector3& centre, const Vector3& size, const Quaternion& rotation, const Color& color,
         float duration) {
  Primitive p;
  p.kind = Kind::Box;
  p.a = centre;
  p.b = size;
  p.rotation = rotation;
  p.color = color;
  Add(p, duration);
}

const std::vector<Primitive>& primitives() {
  return List();
}

void EndFrame(double now) {
  // The comparison includes equality so that a shape added at time 10 with duration 0 goes when
  // EndFrame(10) runs, while one with duration 0.5 stays until 10.5.
  std::erase_if(List(), [now](const Primitive& p) { return p.expires <= now; });
}

void Clear() {
  List().clear();
}

}  // namespace sw::DebugDraw
