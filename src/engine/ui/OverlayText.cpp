/*
 * Places a text overlay on the screen and lists its fields for the type system.
 */
#include "engine/ui/OverlayText.h"

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace sw {

// On an 800 x 480 screen, viewportPosition (0.5, 1) with pixelOffset (0, -10) gives (400, 470),
// ten pixels below the top centre.
Vector2 OverlayText::ScreenPoint(int w, int h) const {
  return {viewportPosition.x * w + pixelOffset.x, viewportPosition.y * h + pixelOffset.y};
}

void OverlayText::Describe(TypeInfo<OverlayText>& t) {
  t.Field("text", &OverlayText::text)
      .Field("pixelOffset", &OverlayText::pixelOffset)
      .Field("fontSize", &OverlayText::fontSize)
      .Field("color", &OverlayText::color)
      .Field("anchor", &OverlayText::anchor)
      .Field("viewportPosition", &OverlayText::viewportPosition)
      .Field("bold", &OverlayText::bold)
      .Field("outline", &OverlayText::outline);
}

}  // namespace sw
