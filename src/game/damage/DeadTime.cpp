/*
 * Start schedules the removal once, so changing LifeTime afterwards does not move it.
 */
#include "game/damage/DeadTime.h"

#include "engine/core/World.h"

namespace sw::game {

void DeadTime::Start() {
  world().Destroy(gameObject(), LifeTime);
}

void DeadTime::Describe(TypeInfo<DeadTime>& t) {
  t.Field("LifeTime", &DeadTime::LifeTime);
}

}  // namespace sw::game
