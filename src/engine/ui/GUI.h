// The immediate-mode GUI pass: behaviours draw and ask for buttons from their OnGUI hook, every
// frame, in pixels with origin top-left (y down). Calls record into the current world's
// interface frame; the drawing lies above the screen overlays and below the canvases.
//
// GUI::color tints everything drawn (alpha included) and GUI::matrix transforms it; both are
// back to white and identity at the start of every frame's pass (and of each behaviour's OnGUI
// when the world reports the running behaviour).
#pragma once

#include <string_view>

#include "engine/core/TypeInfo.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIPainter.h"

namespace sw {

class Texture;

namespace GUI {

// Stretches the texture over the rectangle; nothing without a texture.
void DrawTexture(const Rect& rectTopLeft, const Texture* texture);
inline void DrawTexture(const Rect& rectTopLeft, const AssetRef<Texture>& texture) {
  DrawTexture(rectTopLeft, texture.get());
}
// A panel with its text centred along its top.
void Box(const Rect& rectTopLeft, std::string_view text = {});
void Label(const Rect& rectTopLeft, std::string_view text, float fontSize = 18,
           TextAnchor anchor = TextAnchor::UpperLeft);
// True on the frame a click (press and release both inside it) completes. The pass lies below
// every canvas: a press or release over one of their widgets is the widget's, not the button's.
bool Button(const Rect& rectTopLeft, std::string_view text);

const Color& color();
void SetColor(const Color& c);
const Matrix4& matrix();
void SetMatrix(const Matrix4& m);

}  // namespace GUI

namespace GUIUtility {
// Rotates what is drawn afterwards about a point [deg, clockwise on screen; px, top-left].
void RotateAroundPivot(float angleDegrees, Vector2 pivotTopLeft);
}  // namespace GUIUtility

}  // namespace sw
