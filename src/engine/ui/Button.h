// A pressable button. In the Styled look it draws our rounded, shadowed face in its state
// colour (an Image on the same object then draws on top of it, as an icon); in the ImageTint
// look it draws nothing itself and tints the object's Image by state instead (picture buttons).
// A click is a press and release on the button; onClick handlers run on release.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace sw {

enum class ButtonLook : uint8_t { Styled, ImageTint };

template <>
inline const std::vector<EnumName>* EnumNamesOf<ButtonLook>() {
  static const std::vector<EnumName> names{{"Styled", 0}, {"ImageTint", 1}};
  return &names;
}

class Button final : public Selectable {
 public:
  Button();

  ButtonLook look = ButtonLook::Styled;
  float cornerRadius = style::kButtonRadius;  // [reference px]
  std::vector<UICall> onClick;

  void AddListener(std::function<void()> fn) { listeners_.Add(std::move(fn)); }
  void RemoveAllListeners() { listeners_.Clear(); }
  // Runs the click handlers now, as a completed click would.
  void Invoke();

  int paintLayer() const override { return 0; }
  void Paint(UIPainter& p, const Rect& rect, float alpha) override;
  void PointerClick(const PointerEvent&) override { Invoke(); }
  Color ObjectTint() const override;
  Vector2 ContentOffset(float scale) const override;

  static void Describe(TypeInfo<Button>& t);

 private:
  UIListeners<> listeners_;
};

}  // namespace sw
