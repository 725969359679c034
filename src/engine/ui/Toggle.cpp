/*
 * Holds an on/off state, notifies on a change and paints a pill whose knob sits at the end for
 * that state.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPainter.h"

namespace sw {

Toggle::Toggle() {
  normalColor = Color::white();
  highlightedColor = Color(1.08f, 1.08f, 1.08f, 1);
  pressedColor = Color(0.85f, 0.85f, 0.85f, 1);
  disabledColor = Color(1, 1, 1, 0.45f);
}

void Toggle::SetIsOn(bool on) {
  // Setting the current state again runs no handlers.
  if (on == isOn) return;
  isOn = on;
  InvokeUICalls(onValueChanged, isOn, "onValueChanged", gameObject());
  listeners_.Run(isOn);
}

void Toggle::Paint(UIPainter& p, const Rect& rect, float alpha) {
  const Color& tint = StateColor();
  auto mul = [&](Color c) {
    // The highlighted tint goes above 1, so the product is capped at full brightness.
    c.r = std::min(1.0f, c.r * tint.r);
    c.g = std::min(1.0f, c.g * tint.g);
    c.b = std::min(1.0f, c.b * tint.b);
    c.a *= tint.a * alpha;
    return c;
  };
  // At scale 1 a 200 x 40 rectangle gets a pill 56 x 32, centred vertically, with a knob of radius
  // 13 whose centre is 16 from the end.
  const float h = std::min(rect.height, 32 * p.scale);
  const float w = std::min(rect.width, h * 1.75f);
  const Rect pill(rect.x, rect.y + (rect.height - h) * 0.5f, w, h);
  p.RoundedRect(pill, mul(isOn ? onColor : offColor), h * 0.5f);
  const float r = h * 0.5f - 3 * p.scale;
  const float cx = isOn ? pill.xMax() - h * 0.5f : pill.x + h * 0.5f;
  const float cy = pill.y + h * 0.5f;
  p.Circle({cx, cy - 1.5f * p.scale}, r + 1 * p.scale, mul(Color(0, 0, 0, 0.3f)));
  p.Circle({cx, cy}, r, mul(style::kKnob));
}

void Toggle::Describe(TypeInfo<Toggle>& t) {
  t.Field("isOn", &Toggle::isOn)
      .Field("onColor", &Toggle::onColor)
      .Field("offColor", &Toggle::offColor)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace sw
