// A picture or a plain coloured shape filling its widget rectangle, optionally only partly
// (health bars, cooldown dials). Without a texture it draws its colour, with rounded corners
// when cornerRadius is set: a panel is an object with an Image.
#pragma once

#include "engine/core/TypeInfo.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/Widget.h"

namespace sw {

class Texture;

class Image final : public Widget {
 public:
  Color color = Color::white();  // tint, or the colour itself without a texture
  AssetRef<Texture> texture;
  float fillAmount = 1;  // [0, 1]
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
                       // Radial360 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float cornerRadius = 0;  // [reference px]; radial fills are not rounded
  bool shadow = false;     // soft drop shadow (cards, panels)

  void Paint(UIPainter& p, const Rect& rect, float alpha) override;
  static void Describe(TypeInfo<Image>& t);
};

}  // namespace sw
