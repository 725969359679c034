/*
 * Reduces the interactable switch, press count and hover flag to one state, and picks the colour
 * that goes with it.
 */
#include "engine/ui/Selectable.h"

namespace sw {

// The order is the priority: disabled beats pressed, which beats highlighted, so a button both
// held and hovered shows pressedColor.
SelectionState Selectable::state() const {
  if (!interactable) return SelectionState::Disabled;
  if (pressCount_ > 0) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

const Color& Selectable::StateColor() const {
  switch (state()) {
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Disabled:
      return disabledColor;
    case SelectionState::Normal:
      break;
  }
  return normalColor;
}

// Drops held pointers and hover, so nothing stays pressed when the widget is enabled again.
void Selectable::OnDisable() {
  pressCount_ = 0;
  hovered_ = false;
}

void Selectable::Describe(TypeInfo<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable)
      .Field("normalColor", &Selectable::normalColor)
      .Field("highlightedColor", &Selectable::highlightedColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor)
      .Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace sw
