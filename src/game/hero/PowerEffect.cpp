/*
 * Schedules its object's destruction once, on waking, so changing life after Awake has no effect.
 */
#include "game/hero/PowerEffect.h"

#include "engine/core/World.h"

namespace sw::game {

void PowerEffect::Awake() {
  world().Destroy(gameObject(), life);
}

void PowerEffect::Describe(TypeInfo<PowerEffect>& t) {
  t.Field("life", &PowerEffect::life);
}

}  // namespace sw::game
