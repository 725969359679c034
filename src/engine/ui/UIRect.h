// Where a widget sits inside its parent's rectangle. Like everything of the widget layout it
// uses origin bottom-left, y up, in reference pixels of the canvas (800 x 480 before scaling).
//
// The anchors mark two points of the parent rectangle as fractions of its size; sizeDelta is
// how much larger than the span between them the rectangle is, and anchoredPosition moves its
// pivot away from the pivot's place between the anchors. Equal anchors give a fixed-size
// rectangle; anchors (0, 0) and (1, 1) with a zero sizeDelta fill the parent.
// The object's Transform plays no part in UI layout.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace sw {

class UIRect final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};   // [0, 1] of the parent rectangle
  Vector2 anchorMax{0.5f, 0.5f};   // [0, 1]
  Vector2 pivot{0.5f, 0.5f};       // [0, 1] of this rectangle
  Vector2 anchoredPosition{0, 0};  // [reference px]
  Vector2 sizeDelta{100, 100};     // [reference px]

  // The rectangle in screen pixels (origin bottom-left) from the parent's rectangle in screen
  // pixels and the canvas scale (screen pixels per reference pixel).
  Rect Layout(const Rect& parentPixels, float scale) const;
  // The rectangle of the last drawn frame [screen px, origin bottom-left].
  const Rect& screenRect() const { return screenRect_; }
  // The UI system's layout pass, once per frame the object is on screen; now is the frame's
  // unscaled time [s].
  void SetScreenRect(const Rect& r, int64_t frame, double now) {
    if (laidOutFrame_ != frame && laidOutFrame_ != frame - 1) {
      shownSince_ = frame;
      shownAt_ = now;
    }
    laidOutFrame_ = frame;
    screenRect_ = r;
  }
  // The first frame of the run of frames it has been on screen without a break, and the
  // unscaled time of that frame [s].
  int64_t shownSince() const { return shownSince_; }
  double shownAt() const { return shownAt_; }

  // Convenience for code-built menus: a fixed-size rectangle at an anchor point.
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotPoint = {0.5f, 0.5f});
  void Stretch(float inset = 0);  // fill the parent, inset on every side [reference px]

  static void Describe(TypeInfo<UIRect>& t);

 private:
  Rect screenRect_;
  int64_t laidOutFrame_ = -10, shownSince_ = -10;
  double shownAt_ = -1e9;
};

}  // namespace sw
