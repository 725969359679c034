/*
 * Advances a timer on each update and writes its share of duration to the Image's fillAmount.
 */
#include "engine/ui/FillAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"

namespace sw {

void FillAnimator::Describe(TypeInfo<FillAnimator>& t) {
  t.Field("duration", &FillAnimator::duration).Field("loop", &FillAnimator::loop);
}

void FillAnimator::Start() {
  elapsed_ = 0;
  if (Image* image = gameObject()->GetComponent<Image>()) image->fillAmount = 0;
}

void FillAnimator::Update() {
  Image* image = gameObject()->GetComponent<Image>();
  if (!image) return;
  elapsed_ += Time::unscaledDeltaTime();
  // Handled first, so the division below never sees zero.
  if (duration <= 0) {
    image->fillAmount = 1;
    return;
  }
  // Keeps the overshoot: with duration 2, 2.1 s becomes 0.1 s.
  if (loop && elapsed_ > duration) elapsed_ = Repeat(elapsed_, duration);
  image->fillAmount = Clamp01(elapsed_ / duration);
}

}  // namespace sw
