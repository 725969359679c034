/*
 * Copies a label's fields into a TextStyle for the painter and lists them for the type system.
 */
#include "engine/ui/Text.h"

namespace sw {

void Text::Paint(UIPainter& p, const Rect& rect, float alpha) {
  TextStyle s;
  s.size = fontSize * p.scale;
  s.color = color;
  // Only the main colour is faded here; the painter multiplies the outline and shadow by this same
  // alpha, so they fade along.
  s.color.a *= alpha;
  s.anchor = alignment;
  s.bold = bold;
  s.wrap = wrap;
  s.outline = outline;
  s.outlineColor = outlineColor;
  s.shadow = shadow;
  p.Text(rect, text, s);
}

void Text::Describe(TypeInfo<Text>& t) {
  t.Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("wrap", &Text::wrap)
      .Field("outline", &Text::outline)
      .Field("outlineColor", &Text::outlineColor)
      .Field("shadow", &Text::shadow)
      .Method("SetText", &Text::SetText);
}

}  // namespace sw
