// A value between minValue and maxValue shown as a filled track, dragged with the pointer.
// Without a handle (showHandle false) it is a progress bar whose track fills its rectangle's
// thickness; with one, the track is a thin bar and the knob sits at the value.
// Setting the value through SetValue notifies onValueChanged; writing `value` directly doesn't.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace sw {

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
inline const std::vector<EnumName>* EnumNamesOf<SliderDirection>() {
  static const std::vector<EnumName> names{
      {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}};
  return &names;
}

class Slider final : public Selectable {
 public:
  Slider();

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;  // [minValue, maxValue]
  SliderDirection direction = SliderDirection::LeftToRight;
  bool showHandle = true;
  Color trackColor = style::kTrack;
  Color fillColor = style::kAccent;
  Color handleColor = style::kKnob;
  std::vector<UICall> onValueChanged;  // a method taking a float gets the new value

  void SetValue(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  void AddListener(std::function<void(float)> fn) { listeners_.Add(std::move(fn)); }
  void RemoveAllListeners() { listeners_.Clear(); }

  int paintLayer() const override { return 0; }
  void Paint(UIPainter& p, const Rect& rect, float alpha) override;
  void PointerDrag(const PointerEvent& e, const Rect& rect) override;

  static void Describe(TypeInfo<Slider>& t);

 private:
  float Clamped(float v) const;
  UIListeners<float> listeners_;
  Rect track_;  // where the track was last painted [screen px]: the pointer maps onto it
};

}  // namespace sw
