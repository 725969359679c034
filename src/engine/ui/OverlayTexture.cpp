/*
 * Works out where an overlay picture lands and lists its fields for the type system.
 */
#include "engine/ui/OverlayTexture.h"

#include "engine/core/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/UISystem.h"

namespace sw {

// Only the position follows the screen size; width and height stay pixelInset's own pixels on
// every screen.
Rect OverlayTexture::ScreenRect(int w, int h) const {
  return {viewportPosition.x * w + pixelInset.x, viewportPosition.y * h + pixelInset.y,
          pixelInset.width, pixelInset.height};
}

void OverlayTexture::Describe(TypeInfo<OverlayTexture>& t) {
  t.Field("texture", &OverlayTexture::texture)
      .Field("pixelInset", &OverlayTexture::pixelInset)
      .Field("color", &OverlayTexture::color)
      .Field("viewportPosition", &OverlayTexture::viewportPosition);
}

}  // namespace sw
