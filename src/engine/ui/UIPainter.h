// Draws the shapes, pictures and texts of the interface into one draw list of the frame. The
// widget and overlay layers hand it rectangles with origin bottom-left, the GUI pass with
// origin top-left; the painter flips as needed. Engine-internal: widgets use it in Paint().
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

struct ImDrawList;

namespace sw {

class Texture;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

struct FillSpec {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1;  // [0, 1]
  int origin = 0;    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
                     // Radial360: 0 bottom, 1 right, 2 top, 3 left
  bool clockwise = true;
};

struct TextStyle {
  float size = 24;  // [screen px]
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  bool outline = false;
  Color outlineColor = Color::black();
  bool shadow = false;
};

template <>
inline const std::vector<EnumName>* EnumNamesOf<TextAnchor>() {
  static const std::vector<EnumName> names{
      {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
      {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
      {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
  return &names;
}
template <>
inline const std::vector<EnumName>* EnumNamesOf<FillMethod>() {
  static const std::vector<EnumName> names{{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
  return &names;
}

class UIPainter {
 public:
  UIPainter(ImDrawList* list, bool bottomLeft, float screenHeight)
      : list_(list), bottomLeft_(bottomLeft), screenHeight_(screenHeight) {}

  // Screen pixels per reference pixel, for style metrics (radii, shadows).
  float scale = 1;
  // Multiplies the pictures of the object being painted (buttons that tint their Image).
  Color tint = Color::white();
  // Optional 2D transform of everything drawn (the GUI pass's matrix), in top-left pixels.
  const Matrix4* transform = nullptr;

  void RoundedRect(const Rect& r, const Color& c, float radius);
  void Shadow(const Rect& r, float radius, float alpha);
  // A raised surface: soft shadow, body, faint top edge.
  void Card(const Rect& r, const Color& c, float radius, float alpha, bool raised = true);
  void Circle(Vector2 centre, float radius, const Color& c);
  // texture null: a solid colour. uv spans (0, 0) top-left to (1, 1) bottom-right.
  void Picture(const Rect& r, const Texture* texture, const Color& color, float radius = 0,
               const FillSpec* fill = nullptr);
  void Text(const Rect& r, std::string_view text, const TextStyle& style);
  // Size of text laid out without wrapping [screen px].
  static Vector2 MeasureText(std::string_view text, float size, bool bold);

  ImDrawList* list() const { return list_; }

 private:
  Rect ToTopLeft(const Rect& r) const {
    return bottomLeft_ ? Rect(r.x, screenHeight_ - r.y - r.height, r.width, r.height) : r;
  }
  void ApplyTransform(int firstVertex);
  void RadialFill(const Rect& tl, const Texture* texture, const Color& color, const FillSpec& f);
  void TextRun(const Rect& tl, std::string_view text, const TextStyle& s, Vector2 offset,
               const Color& c);

  ImDrawList* list_;
  bool bottomLeft_;
  float screenHeight_;
};

}  // namespace sw
