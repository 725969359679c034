/*
 * Kicks the wreck piece upward once at start; a piece without a Rigidbody stays put.
 */
#include "game/hostiles/AIDestroyedTurret.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace sw::game {

void AIDestroyedTurret::Start() {
  if (auto* rb = GetComponent<Rigidbody>())
    rb->AddForceAtPosition(vec::up * kThrow, transform()->position());
}

}  // namespace sw::game
