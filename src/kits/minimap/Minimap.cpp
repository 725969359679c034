#include "kits/minimap/Minimap.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UIPainter.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::kits {

namespace {
// Compass heading of a transform [rad], clockwise from +z seen from above. A camera looking
// straight down has no forward on the ground: its up vector points where the screen's top is.
float Yaw(const Transform& t) {
  Vector3 f = t.forward();
  if (f.x * f.x + f.z * f.z < 1e-6f) f = t.up();
  return std::atan2(f.x, f.z);
}
}  // namespace

float Minimap::TargetHeading() const {
  const Transform* t = target.get();
  if (!t) return 0;
  const Transform* v = view.get();
  if (!rotateWithTarget) return Yaw(*t);
  return v ? Yaw(*t) - Yaw(*v) : 0;
}

bool Minimap::MapPoint(const Vector3& world, Vector2& out) const {
  Transform* t = target.get();
  Vector3 centre = t ? t->position() : Vector3{0, 0, 0};
  float dx = world.x - centre.x, dz = world.z - centre.z;
  const Transform* up = view ? view.get() : t;
  if (rotateWithTarget && up) {
    // Turn the world so that the view's (or the target's) heading points up the map.
    float yaw = Yaw(*up);
    float c = std::cos(yaw), s = std::sin(yaw);
    float rx = dx * c - dz * s;
    float rz = dx * s + dz * c;
    dx = rx;
    dz = rz;
  }
  const float r = range > 0 ? range : 1;
  out = {dx / r, dz / r};
  float len = std::sqrt(out.x * out.x + out.y * out.y);
  if (len <= 1) return true;
  out /= len;
  return false;
}

void Minimap::Paint(UIPainter& p, const Rect& rect, float alpha) {
  const float radius = 0.5f * std::min(rect.width, rect.height);
  const Vector2 c = rect.center();
  auto fade = [alpha](Color col) {
    col.a *= alpha;
    return col;
  };
  p.Circle(c, radius + 3 * p.scale, fade(Color(0, 0, 0, 0.5f)));
  p.Circle(c, radius, fade(mapColor));
  // Range rings: a ring is a disc in the ring colour under a slightly smaller map-coloured one.
  for (float f : {0.66f, 0.33f}) {
    p.Circle(c, radius * f, fade(ringColor));
    p.Circle(c, radius * f - 1.5f * p.scale, fade(mapColor));
  }
  for (MinimapMarker* m : MinimapMarker::active()) {
    if (&m->world() != &world() || !m->isActiveAndEnabled()) continue;
    Vector2 at;
    bool inside = MapPoint(m->transform()->position(), at);
    const float edge = radius - m->size * p.scale;
    Color col = m->color;
    if (!inside) col.a *= 0.6f;
    p.Circle(c + at * edge, m->size * p.scale, fade(col));
  }
  // The target: a dot with a smaller one ahead of it showing the heading.
  const float h = TargetHeading();
  p.Circle(c, 5 * p.scale, fade(targetColor));
  p.Circle(c + Vector2(std::sin(h), std::cos(h)) * (9 * p.scale), 2.5f * p.scale,
           fade(targetColor));
}

void Minimap::Describe(TypeInfo<Minimap>& t) {
  t.Field("target", &Minimap::target)
      .Field("view", &Minimap::view)
      .Field("range", &Minimap::range)
      .Field("rotateWithTarget", &Minimap::rotateWithTarget)
      .Field("mapColor", &Minimap::mapColor)
      .Field("ringColor", &Minimap::ringColor)
      .Field("targetColor", &Minimap::targetColor);
}

}  // namespace sw::kits
