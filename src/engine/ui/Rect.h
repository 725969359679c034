// An axis-aligned pixel rectangle. Which corner (x, y) names depends on the user: the
// immediate-mode GUI pass uses top-left, overlays and widgets use bottom-left.
#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/math/Math.h"

namespace sw {

struct Rect {
  float x = 0, y = 0;
  float width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  bool operator==(const Rect&) const = default;

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open on the far edges, so two touching rectangles never both contain a point.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  // Whether the two share some area (edges that only touch do not count).
  bool Overlaps(const Rect& o) const {
    return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
  }

  static void Describe(RecordBuilder<Rect>& r) {
    r.Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
  }
};

}  // namespace sw
