// The root of a tree of widgets. It covers the whole screen and scales its reference layout of
// 800 x 480 pixels to the real screen: blending (in log space) between fitting the width and
// fitting the height, or (Expand) as large as it can be while the whole reference layout fits,
// so a phone's long screen or a tablet's square one widens it instead of cutting it. Canvases draw
// in sortingOrder, higher on top; a canvas inside another canvas is just part of the outer tree.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/math/Math.h"
#include "engine/ui/UISystem.h"

namespace sw {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
template <>
const std::vector<EnumName>* EnumNamesOf<ScreenMatchMode>();

class Canvas final : public Listed<Canvas, UISystem, &UISystem::canvases> {
 public:
  Vector2 referenceResolution{800, 480};  // [px]
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // [0, 1]: 0 follows the width, 1 the height
  int sortingOrder = 0;

  // Screen pixels per reference pixel for a screen of the given size.
  float ScaleFor(int screenWidth, int screenHeight) const;

  static void Describe(TypeInfo<Canvas>& t);
};

}  // namespace sw
