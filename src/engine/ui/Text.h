// A label drawn in its widget rectangle, word-wrapped to its width. Not a raycast target by
// default, so a button's label never swallows the button's press.
#pragma once

#include <string>

#include "engine/ui/Style.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/Widget.h"

namespace sw {

class Text final : public Widget {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  Color color = style::kText;
  float fontSize = style::kDefaultFontSize;  // [reference px]
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;
  bool outline = false;
  Color outlineColor = Color::black();
  bool shadow = false;

  int paintLayer() const override { return 2; }
  void Paint(UIPainter& p, const Rect& rect, float alpha) override;
  void SetText(std::string value) { text = std::move(value); }
  static void Describe(TypeInfo<Text>& t);
};

}  // namespace sw
