/*
 * Start requests the removal once with destroyTime as it then stands; the default 0 adds no delay.
 */
#include "game/damage/DestroyGameObject.h"

#include "engine/core/World.h"

namespace sw::game {

void DestroyGameObject::Start() {
  Destroy(gameObject(), destroyTime);
}

void DestroyGameObject::Describe(TypeInfo<DestroyGameObject>& t) {
  t.Field("destroyTime", &DestroyGameObject::destroyTime);
}

}  // namespace sw::game
