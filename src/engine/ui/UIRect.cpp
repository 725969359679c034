/*
 * Computes a widget's pixel rectangle from its anchors, pivot and offsets; the two setters only
 * write the fields that Layout later reads.
 */
#include "engine/ui/UIRect.h"

namespace sw {

Rect UIRect::Layout(const Rect& parent, float scale) const {
  const Vector2 pMin{parent.x, parent.y};
  const Vector2 pSize{parent.width, parent.height};
  const Vector2 aMin = pMin + pSize * anchorMin;
  const Vector2 aMax = pMin + pSize * anchorMax;
  // Only the reference-pixel fields are scaled, as the parent is already in screen pixels. With
  // parent width 800, anchors and pivot 0.5, sizeDelta 100 and scale 2, x runs from 300 to 500.
  const Vector2 size = (aMax - aMin) + sizeDelta * scale;
  const Vector2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition * scale;
  const Vector2 lo = pivotAt - size * pivot;
  return {lo.x, lo.y, size.x, size.y};
}

void UIRect::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotPoint) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotPoint;
}

void UIRect::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0, 0};
  // Doubled because the centred pivot splits the change evenly: inset 10 gives -20, so 10 off each
  // side.
  sizeDelta = {-2 * inset, -2 * inset};
}

void UIRect::Describe(TypeInfo<UIRect>& t) {
  t.Field("anchorMin", &UIRect::anchorMin)
      .Field("anchorMax", &UIRect::anchorMax)
      .Field("pivot", &UIRect::pivot)
      .Field("anchoredPosition", &UIRect::anchoredPosition)
      .Field("sizeDelta", &UIRect::sizeDelta)
      .Single();
}

}  // namespace sw
