// A picture laid straight over the screen in pixels, below every widget: hit flashes, vignettes.
// Its rectangle is pixelInset (origin bottom-left) moved by viewportPosition times the screen
// size. Its colour is a doubled tint: (0.5, 0.5, 0.5, 0.5) shows the picture as it is, fully
// opaque; alpha 0 hides it.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UISystem.h"

namespace sw {

class Texture;

class OverlayTexture final : public Listed<OverlayTexture, UISystem, &UISystem::overlayTextures> {
 public:
  AssetRef<Texture> texture;
  Rect pixelInset;                      // [screen px, origin bottom-left]
  Color color{0.5f, 0.5f, 0.5f, 0.5f};  // doubled tint, 0.5 neutral
  Vector2 viewportPosition{0, 0};       // [0, 1] of the screen, origin bottom-left

  // The drawn rectangle on a screen of the given size [px, origin bottom-left].
  Rect ScreenRect(int screenWidth, int screenHeight) const;

  static void Describe(TypeInfo<OverlayTexture>& t);
};

}  // namespace sw
