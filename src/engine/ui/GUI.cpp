/*
 * Records immediate-mode drawing into the current world's interface frame and answers button
 * queries in the same call. Frame() readies that frame and resets colour and matrix when the
 * running owner changes; Painter() then wraps the frame's draw list together with the matrix.
 * Buttons keep no state of their own here: each call works out clicks and hover anew from the
 * frame's pointer records.
 */
#include "engine/ui/GUI.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Style.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UISystemImpl.h"

namespace sw {

namespace {

UISystem::Impl& Frame() {
  World& world = World::Current();
  UISystem& ui = world.Get<UISystem>();
  ui.BeginFrameIfNeeded();
  UISystem::Impl& m = ui.impl();
  // Each behaviour starts its pass with a clean state, as far as the world tells who runs.
  const Component* owner = world.runningOwner();
  // Comparing owners lets colour and matrix last across the several GUI calls of one behaviour.
  if (owner != m.guiOwner) {
    m.guiOwner = owner;
    m.guiColor = Color::white();
    m.guiMatrix = Matrix4(1.0f);
  }
  return m;
}

bool IsIdentity(const Matrix4& m) {
  return m == Matrix4(1.0f);
}

UIPainter Painter(UISystem::Impl& m) {
  UIPainter p(m.guiList.get(), false, static_cast<float>(m.screenHeight));
  // The painter holds a pointer to the live matrix, not a copy, so finish drawing with it before
  // the matrix changes.
  if (!IsIdentity(m.guiMatrix)) p.transform = &m.guiMatrix;
  return p;
}

Color Tinted(Color c, const Color& t) {
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

// Pointer position in the GUI's own coordinates (undoing GUI::matrix).
Vector2 ToGui(const UISystem::Impl& m, Vector2 topLeft) {
  if (IsIdentity(m.guiMatrix)) return topLeft;
  // Callers test against untransformed rectangles, so the pointer goes back through the inverse:
  // under a matrix that shifts by 100 in x, a touch at x = 130 tests as 30.
  const Vector4 q = glm::inverse(m.guiMatrix) * Vector4(topLeft.x, topLeft.y, 0, 1);
  return {q.x, q.y};
}

}  // namespace

namespace GUI {

void DrawTexture(const Rect& r, const Texture* texture) {
  if (!texture) return;
  UISystem::Impl& m = Frame();
  UIPainter p = Painter(m);
  p.Picture(r, texture, m.guiColor);
}

void Box(const Rect& r, std::string_view text) {
  UISystem::Impl& m = Frame();
  UIPainter p = Painter(m);
  p.Card(r, Tinted(style::kPanel, m.guiColor), 8, 1);
  if (!text.empty()) {
    TextStyle s;
    s.size = 18;
    s.color = Tinted(style::kText, m.guiColor);
    s.anchor = TextAnchor::UpperCenter;
    p.Text(Rect(r.x + 6, r.y + 6, r.width - 12, r.height - 12), text, s);
  }
}

void Label(const Rect& r, std::string_view text, float fontSize, TextAnchor anchor) {
  UISystem::Impl& m = Frame();
  UIPainter p = Painter(m);
  TextStyle s;
  s.size = fontSize;
  s.color = Tinted(style::kText, m.guiColor);
  s.anchor = anchor;
  s.shadow = true;
  p.Text(r, text, s);
}

bool Button(const Rect& r, std::string_view text) {
  UISystem::Impl& m = Frame();
  const float H = static_cast<float>(m.screenHeight);
  bool clicked = false, pressed = false, hovered = false;
  for (const auto& ptr : m.pointers) {
    // A press meant for a widget above (a dialog's button, its dimming) is not this button's.
    if (!ptr.active || ptr.pressOverWidget || ptr.overWidget) continue;
    // Pointer positions have y up and are flipped here: with H = 480, y = 470 becomes 10.
    // pressTopLeft needs no flip.
    const Vector2 now = ToGui(m, {ptr.position.x, H - ptr.position.y});
    const bool startedInside = r.Contains(ToGui(m, ptr.pressTopLeft));
    if (startedInside && r.Contains(now)) {
      // A cancelled release does not count as a click.
      if (ptr.up && !ptr.cancelled)
        clicked = true;
      else if (ptr.held)
        pressed = true;
    }
  }
  if (m.mouseHover && !m.mouseOverWidget && !pressed) {
    const Vector2 mp = Input::mousePosition();
    hovered = r.Contains(ToGui(m, {mp.x, H - mp.y}));
  }
  UIPainter p = Painter(m);
  const Color face = pressed   ? style::kButtonPressed
                     : hovered ? style::kButtonHighlighted
                               : style::kButton;
  Rect body = r;
  // Here y points down, so sinking adds, where the widget Button subtracts.
  if (pressed) body.y += style::kPressedSink;
  p.Card(body, Tinted(face, m.guiColor), std::min(8.0f, r.height * 0.3f), 1, !pressed);
  TextStyle s;
  // Text follows the button height within limits: 30 px gives 16.5, while 40 px would give 22 and
  // is held at 20.
  s.size = std::clamp(r.height * 0.55f, 10.0f, 20.0f);
  s.color = Tinted(style::kButtonText, m.guiColor);
  s.anchor = TextAnchor::MiddleCenter;
  s.bold = true;
  s.wrap = false;
  p.Text(body, text, s);
  return clicked;
}

const Color& color() {
  return Frame().guiColor;
}
void SetColor(const Color& c) {
  Frame().guiColor = c;
}
const Matrix4& matrix() {
  return Frame().guiMatrix;
}
void SetMatrix(const Matrix4& mat) {
  Frame().guiMatrix = mat;
}

}  // namespace GUI

namespace GUIUtility {

void RotateAroundPivot(float angleDegrees, Vector2 pivot) {
  UISystem::Impl& m = Frame();
  // With y down, a positive angle about +z turns clockwise on screen.
  Matrix4 r = glm::translate(Matrix4(1.0f), Vector3(pivot, 0));
  r = glm::rotate(r, angleDegrees * kDeg2Rad, Vector3(0, 0, 1));
  r = glm::translate(r, Vector3(-pivot, 0));
  // The steps above move the pivot to the origin, turn, and move back. Multiplying on the left
  // applies this turn after the matrix already set, so the pivot is a point on the final screen.
  m.guiMatrix = r * m.guiMatrix;
}

}  // namespace GUIUtility

}  // namespace sw
