// A round top-down map in a screen corner: the followed target at the centre and a dot for
// every marker within range (those beyond sit on the rim). With a view (the camera) the map
// turns with the view, so what lies straight ahead on screen lies straight up the map, and the
// target's own heading shows as a small dot beside it; without one it turns with the target.
// A widget: it lives under a canvas and shows and hides with its objects.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace sw::kits {

class Minimap : public Widget {
 public:
  Minimap() { raycastTarget = false; }

  Ref<Transform> target;         // the followed object
  Ref<Transform> view;           // the camera the player looks through; none: the target's
  float range = 80;              // [m] from the centre to the rim
  bool rotateWithTarget = true;  // the view's (or target's) heading up; false: +z up
  Color mapColor{0.08f, 0.16f, 0.12f, 0.85f};
  Color ringColor{0.55f, 0.85f, 0.65f, 0.35f};
  Color targetColor{1, 1, 1, 1};

  void SetTarget(Transform* t) { target = t; }

  // Map position of a world point, in [-1, 1] of the radius (x right, y up), and whether it
  // lies within range. Points out of range are pulled onto the rim.
  bool MapPoint(const Vector3& world, Vector2& out) const;
  // The target's heading on the map [rad], clockwise from up.
  float TargetHeading() const;

  int paintLayer() const override { return 1; }
  void Paint(UIPainter& p, const Rect& rect, float alpha) override;
  static void Describe(TypeInfo<Minimap>& t);
};

}  // namespace sw::kits
