// A line of text laid over the screen in pixels (scores, timers, debug readouts), below every
// widget. It is placed at viewportPosition times the screen size plus pixelOffset (origin
// bottom-left); anchor says which point of the text sits there.
#pragma once

#include <string>

#include "engine/core/ComponentList.h"
#include "engine/ui/Style.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UISystem.h"

namespace sw {

class OverlayText final : public Listed<OverlayText, UISystem, &UISystem::overlayTexts> {
 public:
  std::string text;
  Vector2 pixelOffset{0, 0};  // [screen px, origin bottom-left]
  int fontSize = 0;           // [screen px]; 0 uses the default size
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  Vector2 viewportPosition{0, 0};  // [0, 1] of the screen, origin bottom-left
  bool bold = false;
  bool outline = true;  // stays readable over any scene

  static constexpr int kDefaultFontSize = 20;  // [px]
  // The anchored point on a screen of the given size [px, origin bottom-left].
  Vector2 ScreenPoint(int screenWidth, int screenHeight) const;

  static void Describe(TypeInfo<OverlayText>& t);
};

}  // namespace sw
