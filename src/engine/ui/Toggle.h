// An on/off switch drawn as a pill with a sliding knob at the left of its rectangle (a label
// is a child Text). A click flips it; onValueChanged handlers taking a bool get the new state.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace sw {

class Toggle final : public Selectable {
 public:
  Toggle();

  bool isOn = false;
  Color onColor = style::kAccent;
  Color offColor = style::kTrack;
  std::vector<UICall> onValueChanged;

  void SetIsOn(bool on);
  void AddListener(std::function<void(bool)> fn) { listeners_.Add(std::move(fn)); }
  void RemoveAllListeners() { listeners_.Clear(); }

  int paintLayer() const override { return 0; }
  void Paint(UIPainter& p, const Rect& rect, float alpha) override;
  void PointerClick(const PointerEvent&) override { SetIsOn(!isOn); }

  static void Describe(TypeInfo<Toggle>& t);

 private:
  UIListeners<bool> listeners_;
};

}  // namespace sw
