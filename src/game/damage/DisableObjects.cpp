/*
 * Disable acts on a BoxCollider of the object itself and does nothing when there is none.
 */
#include "game/damage/DisableObjects.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace sw::game {

void DisableObjects::Disable() {
  if (auto* box = GetComponent<BoxCollider>()) {
    // Both settings change together, so the box is solid if enabled again.
    box->SetEnabled(false);
    box->isTrigger = false;
  }
}

void DisableObjects::Describe(TypeInfo<DisableObjects>& t) {
  t.Method("Disable", &DisableObjects::Disable);
}

}  // namespace sw::game
