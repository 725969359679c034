/*
 * Maps the button's selection state to its look in two exclusive ways and runs its click handlers.
 * Paint and ContentOffset react to the state only in the Styled look, ObjectTint only in the
 * ImageTint look, so a state change is never shown by both.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPainter.h"

namespace sw {

namespace {
// Picture buttons keep their picture's colours and only darken or fade by state.
constexpr Color kTintNormal = Color::white();
constexpr Color kTintHighlighted = Color(1.06f, 1.06f, 1.06f, 1);
constexpr Color kTintPressed = Color(0.78f, 0.78f, 0.78f, 1);
constexpr Color kTintDisabled = Color(0.6f, 0.6f, 0.6f, 0.55f);
}  // namespace

Button::Button() = default;

void Button::Invoke() {
  // Calls wired in onClick run before the listeners added from code.
  InvokeUICalls(onClick, {}, "onClick", gameObject());
  listeners_.Run();
}

void Button::Paint(UIPainter& p, const Rect& rect, float alpha) {
  if (look != ButtonLook::Styled) return;
  const bool pressed = state() == SelectionState::Pressed;
  const bool disabled = state() == SelectionState::Disabled;
  Rect face = rect;
  // Lowering y sinks the face. ContentOffset moves the content by the same scaled amount; changing
  // one alone would slide the label off its face.
  if (pressed) face.y -= style::kPressedSink * p.scale;
  const Color& c = StateColor();
  p.Card(face, c, cornerRadius * p.scale, alpha, !pressed && !disabled);
}

Color Button::ObjectTint() const {
  // White is the neutral factor, leaving an icon over a Styled face in its own colours.
  if (look != ButtonLook::ImageTint) return Color::white();
  switch (state()) {
    case SelectionState::Highlighted:
      return kTintHighlighted;
    case SelectionState::Pressed:
      return kTintPressed;
    case SelectionState::Disabled:
      return kTintDisabled;
    case SelectionState::Normal:
      break;
  }
  return kTintNormal;
}

Vector2 Button::ContentOffset(float scale) const {
  if (look == ButtonLook::Styled && state() == SelectionState::Pressed)
    return {0, -style::kPressedSink * scale};
  return {0, 0};
}

void Button::Describe(TypeInfo<Button>& t) {
  t.Field("look", &Button::look)
      .Field("cornerRadius", &Button::cornerRadius)
      .Field("onClick", &Button::onClick)
      .Method("Invoke", &Button::Invoke);
}

}  // namespace sw
