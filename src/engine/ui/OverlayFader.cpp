/*
 * Scales the alpha of an object's overlays over unscaled time: Start records the alphas and Update
 * multiplies those records, not the current colour, so the factor never compounds from frame to
 * frame.
 */
#include "engine/ui/OverlayFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/OverlayTexture.h"

namespace sw {

void OverlayFader::Describe(TypeInfo<OverlayFader>& t) {
  t.Field("fromAlpha", &OverlayFader::fromAlpha)
      .Field("toAlpha", &OverlayFader::toAlpha)
      .Field("duration", &OverlayFader::duration)
      .Field("pingPong", &OverlayFader::pingPong);
}

void OverlayFader::Start() {
  elapsed_ = 0;
  if (auto* t = gameObject()->GetComponent<OverlayTexture>()) textureAlpha_ = t->color.a;
  if (auto* t = gameObject()->GetComponent<OverlayText>()) textAlpha_ = t->color.a;
  Apply(fromAlpha);
}

void OverlayFader::Update() {
  elapsed_ += Time::unscaledDeltaTime();
  Apply(Lerp(fromAlpha, toAlpha, FadeFactor(elapsed_, duration, pingPong)));
}

void OverlayFader::Apply(float factor) {
  if (auto* t = gameObject()->GetComponent<OverlayTexture>()) t->color.a = textureAlpha_ * factor;
  if (auto* t = gameObject()->GetComponent<OverlayText>()) t->color.a = textAlpha_ * factor;
}

}  // namespace sw
