/*
 * Turns a screen size into the canvas's scale factor by comparing each side with the reference
 * size in log space, and registers the canvas's fields.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace sw {

template <>
const std::vector<EnumName>* EnumNamesOf<ScreenMatchMode>() {
  static const std::vector<EnumName> names = {
      {"MatchWidthOrHeight", int(ScreenMatchMode::MatchWidthOrHeight)},
      {"Expand", int(ScreenMatchMode::Expand)}};
  return &names;
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  // A reference side that is not positive falls back to a default, which with the minimum screen
  // side of 1 keeps the logarithms finite.
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : 800;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : 480;
  const float lw = std::log2(std::max(1, screenWidth) / rw);
  const float lh = std::log2(std::max(1, screenHeight) / rh);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(lw, lh));
  const float m = Clamp01(matchWidthOrHeight);
  // On 1600 x 480 with the default reference, lw is 1 and lh is 0: m = 0.5 gives about 1.41, m = 0
  // gives 2.
  return std::exp2(lw + (lh - lw) * m);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Single();
}

}  // namespace sw
