/*
 * Leaves a detached stop effect at this object when one is set, and restores a time scale of 1
 * whether or not it is.
 */
#include "game/hero/TimeNormal.h"

#include "engine/core/World.h"
#include "game/hero/CloneUnder.h"

namespace sw::game {

void TimeNormal::TimeScaleNormal() {
  if (speedsterStop) {
    tempRef = CloneUnder(world(), *speedsterStop, *transform());
    if (tempRef) tempRef->transform()->SetParent(nullptr, true);
  }
  Time::SetTimeScale(1);
}

void TimeNormal::Describe(TypeInfo<TimeNormal>& t) {
  t.Field("speedsterStop", &TimeNormal::speedsterStop)
      .Method("TimeScaleNormal", &TimeNormal::TimeScaleNormal);
}

}  // namespace sw::game
