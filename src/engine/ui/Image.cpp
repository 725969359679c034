/*
 * Draws the image through the painter, with shadow, rounding and partial fill.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"

namespace sw {

void Image::Paint(UIPainter& p, const Rect& rect, float alpha) {
  // Alpha takes one factor more than the colours: 1 x 0.5 tint x 0.5 alpha gives 0.25.
  Color c(color.r * p.tint.r, color.g * p.tint.g, color.b * p.tint.b, color.a * p.tint.a * alpha);
  const float radius = cornerRadius * p.scale;
  // The shadow takes the whole rectangle, so a partly filled image goes without one.
  if (shadow && fillAmount >= 1) p.Shadow(rect, radius, c.a);
  FillSpec fill{fillMethod, fillAmount, fillOrigin, fillClockwise};
  p.Picture(rect, texture.get(), c, radius, &fill);
}

void Image::Describe(TypeInfo<Image>& t) {
  t.Field("color", &Image::color)
      .Field("texture", &Image::texture)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("shadow", &Image::shadow);
}

}  // namespace sw
