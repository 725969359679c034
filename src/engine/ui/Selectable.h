// What Button, Slider and Toggle share: the interactable switch, the colours of the four
// states and the pointer state the UI system keeps for them. A non-interactable selectable
// ignores the pointer entirely and dims the widgets below it.
#pragma once

#include "engine/ui/Style.h"
#include "engine/ui/Widget.h"

namespace sw {

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Widget {
 public:
  bool interactable = true;
  Color normalColor = style::kButton;
  Color highlightedColor = style::kButtonHighlighted;
  Color pressedColor = style::kButtonPressed;
  Color disabledColor = style::kButtonDisabled;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState state() const;
  const Color& StateColor() const;
  void SetInteractable(bool on) { interactable = on; }

  // Tint for the other widgets of this object (buttons that tint their Image), white if none.
  virtual Color ObjectTint() const { return Color::white(); }
  // How far the children move while pressed [screen px, y up].
  virtual Vector2 ContentOffset(float /*scale*/) const { return {0, 0}; }

  // Pointer state, kept by the UI system.
  void SetPressDelta(int d) { pressCount_ = pressCount_ + d < 0 ? 0 : pressCount_ + d; }
  void SetHovered(bool on) { hovered_ = on; }

  void OnDisable() override;
  static void Describe(TypeInfo<Selectable>& t);

 private:
  int pressCount_ = 0;  // pointers holding it
  bool hovered_ = false;
};

}  // namespace sw
