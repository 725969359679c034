/*
 * Records the object's world position on waking, so `position` is usable before the route first
 * refreshes it.
 */
#include "game/enemies/PatrolPoint.h"

#include "engine/core/GameObject.h"

namespace sw::game {

void PatrolPoint::Awake() {
  position = transform()->position();
}

void PatrolPoint::Describe(TypeInfo<PatrolPoint>& t) {
  t.Field("position", &PatrolPoint::position);
}

}  // namespace sw::game
