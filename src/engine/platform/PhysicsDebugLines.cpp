/*
 * Registers a callback that breaks the queued debug primitives down into single lines: a sphere
 * becomes three circles, a box its twelve edges.
 */
#include "engine/platform/PhysicsDebugLines.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/DebugDraw.h"
#include "engine/render/Renderer.h"

namespace sw {

namespace {

// Needs u and v to be perpendicular unit vectors. The last step reaches a full turn and so closes
// the ring.
void Circle(Renderer& r, const Vector3& c, const Vector3& u, const Vector3& v, float radius,
            const Color& color) {
  constexpr int kSegments = 24;
  Vector3 prev = c + u * radius;
  for (int i = 1; i <= kSegments; ++i) {
    const float a = 6.2831853f * float(i) / kSegments;
    const Vector3 p = c + (u * std::cos(a) + v * std::sin(a)) * radius;
    r.DrawLine(prev, p, color);
    prev = p;
  }
}

void Draw(Renderer& r) {
  for (const DebugDraw::Primitive& p : DebugDraw::primitives()) {
    switch (p.kind) {
      case DebugDraw::Kind::Line:
        r.DrawLine(p.a, p.b, p.color);
        break;
      case DebugDraw::Kind::Sphere:
        Circle(r, p.a, vec::right, vec::up, p.radius, p.color);
        Circle(r, p.a, vec::right, vec::forward, p.radius, p.color);
        Circle(r, p.a, vec::up, vec::forward, p.radius, p.color);
        break;
      case DebugDraw::Kind::Box: {
        // Bits 0, 1 and 2 of the index pick the side along x, y and z: corner 5 is +x, -y, +z. p.b
        // holds full edge lengths.
        Vector3 corner[8];
        for (int i = 0; i < 8; ++i) {
          const Vector3 s{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
          corner[i] = p.a + p.rotation * (s * p.b);
        }
        // Going only from a clear bit to a set one draws each edge once: corner 5 joins just 7.
        for (int i = 0; i < 8; ++i)
          for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) r.DrawLine(corner[i], corner[i | bit], p.color);
        break;
      }
    }
  }
}

}  // namespace

void InstallPhysicsDebugLines(World& world) {
  world.Get<Renderer>().SetDebugSource(Draw);
}

}  // namespace sw
