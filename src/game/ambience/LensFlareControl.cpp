/*
 * Steps the flare's brightness by val, whose sign flips at the bounds.
 */
#include "game/ambience/LensFlareControl.h"

#include "engine/core/World.h"
#include "engine/render/LensFlare.h"

namespace sw::game {

void LensFlareControl::Start() {
  lFlare = GetComponent<LensFlare>();
  val = kRate;
}

void LensFlareControl::Update() {
  if (!lFlare) return;
  // The bounds only choose the direction, so brightness can overshoot by one step, 0.01 at 50
  // frames a second.
  if (lFlare->brightness >= kHigh)
    val = -kRate;
  else if (lFlare->brightness < kLow)
    val = kRate;
  lFlare->brightness += Time::deltaTime() * val;
}

void LensFlareControl::Describe(TypeInfo<LensFlareControl>& t) {
  t.Field("val", &LensFlareControl::val);
}

}  // namespace sw::game
