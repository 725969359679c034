/*
 * Keeps a number within its limits, paints it as a track with a fill and an optional knob, and
 * turns pointer positions back into values. Paint stores the track rectangle it drew and
 * PointerDrag maps the pointer onto that, so what is pressed matches what is seen. Drags end in
 * SetValue, which clamps, stores and then notifies.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPainter.h"
#include "engine/ui/UIRect.h"

namespace sw {

// State colours act as tints here: white leaves the slider's own colours alone, and disabled only
// halves the alpha.
Slider::Slider() {
  normalColor = highlightedColor = pressedColor = Color::white();
  disabledColor = Color(1, 1, 1, 0.5f);
}

// Sorting the limits keeps std::clamp valid when minValue is above maxValue.
float Slider::Clamped(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  v = Clamped(v);
  // Comparing after clamping keeps further drags past an end, or within one whole step, from
  // notifying again.
  if (v == value) return;
  value = v;
  InvokeUICalls(onValueChanged, value, "onValueChanged", gameObject());
  listeners_.Run(value);
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero below. With limits 10 and 0, a value of 7.5 gives -2.5 / -10
  // = 0.25.
  if (maxValue == minValue) return 0;
  return Clamp01((Clamped(value) - minValue) / (maxValue - minValue));
}

namespace {
bool Vertical(SliderDirection d) {
  return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom;
}
bool Reversed(SliderDirection d) {
  return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
}  // namespace

void Slider::Paint(UIPainter& p, const Rect& rect, float alpha) {
  const bool vertical = Vertical(direction);
  const float t = normalizedValue();
  const Color& tint = StateColor();
  auto mul = [&](Color c) {
    c.r *= tint.r;
    c.g *= tint.g;
    c.b *= tint.b;
    c.a *= tint.a * alpha;
    return c;
  };
  const float cross = vertical ? rect.width : rect.height;
  const float thickness = showHandle ? std::min(cross, style::kTrackHeight * p.scale) : cross;
  // For a horizontal 200 x 40 rectangle at scale 1 the track is 10 thick and the knob radius 13,
  // leaving a track 174 long.
  const float knob = showHandle ? std::min(cross * 0.5f, style::kKnobRadius * p.scale) : 0;
  // The track is inset by the knob radius so the knob stays inside the rectangle at the ends.
  Rect track = vertical ? Rect(rect.x + (rect.width - thickness) * 0.5f, rect.y + knob, thickness,
                               rect.height - 2 * knob)
                        : Rect(rect.x + knob, rect.y + (rect.height - thickness) * 0.5f,
                               rect.width - 2 * knob, thickness);
  track_ = track;
  const float radius = thickness * 0.5f;
  p.RoundedRect(track, mul(trackColor), radius);
  FillSpec fill;
  fill.method = vertical ? FillMethod::Vertical : FillMethod::Horizontal;
  fill.amount = t;
  fill.origin = Reversed(direction) ? 1 : 0;
  const float len = vertical ? track.height : track.width;
  // On a track 174 long and 10 thick, 0.05 is 8.7 long, shorter than its two round ends need, so
  // it is drawn as the full pill clipped to the filled part.
  if (t * len >= thickness) {
    // Long enough to be a pill of its own, with both ends rounded.
    const float f = t * len;
    Rect bar = track;
    if (vertical) {
      bar.height = f;
      if (Reversed(direction)) bar.y = track.yMax() - f;
    } else {
      bar.width = f;
      if (Reversed(direction)) bar.x = track.xMax() - f;
    }
    p.RoundedRect(bar, mul(fillColor), radius);
  } else {
    p.Picture(track, nullptr, mul(fillColor), radius, &fill);
  }
  if (!showHandle) return;
  const float along = Reversed(direction) ? 1 - t : t;
  const Vector2 at = vertical
                         ? Vector2(track.x + track.width * 0.5f, track.y + track.height * along)
                         : Vector2(track.x + track.width * along, track.y + track.height * 0.5f);
  const Color shadow = mul(Color(0, 0, 0, 0.35f));
  p.Circle({at.x, at.y - 1.5f * p.scale}, knob + 1.5f * p.scale, shadow);
  p.Circle(at, knob, mul(handleColor));
  if (state() == SelectionState::Pressed) p.Circle(at, knob * 0.45f, mul(fillColor));
}

void Slider::PointerDrag(const PointerEvent& e, const Rect& rect) {
  // The press itself counts as the first drag, so a tap sets the value too. The pointer maps
  // onto the track as drawn (inset by the knob), so the knob lands under it.
  const bool vertical = Vertical(direction);
  // track_ is empty until the first Paint, so the whole rectangle stands in for it.
  const Rect& r = track_.width > 0 || track_.height > 0 ? track_ : rect;
  const float lo = vertical ? r.y : r.x;
  const float len = vertical ? r.height : r.width;
  if (len <= 0) return;
  float t = Clamp01(((vertical ? e.position.y : e.position.x) - lo) / len);
  // t was measured from the left or bottom, while reversed directions start at the other end.
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::Describe(TypeInfo<Slider>& t) {
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value)
      .Field("direction", &Slider::direction)
      .Field("showHandle", &Slider::showHandle)
      .Field("trackColor", &Slider::trackColor)
      .Field("fillColor", &Slider::fillColor)
      .Field("handleColor", &Slider::handleColor)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
}

}  // namespace sw
