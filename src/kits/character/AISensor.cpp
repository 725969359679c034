/*
 * Passes trigger entries and exits to an EnemyAI found through its parents, true for in and false
 * for out, and drops them when there is none.
 */
#include "kits/character/AISensor.h"

#include "engine/physics/Collider.h"
#include "kits/character/EnemyAI.h"

namespace sw::kits {

void AISensor::OnTriggerEnter(Collider& other) {
  if (EnemyAI* ai = GetComponentInParent<EnemyAI>()) ai->Sensed(other, true);
}

void AISensor::OnTriggerExit(Collider& other) {
  if (EnemyAI* ai = GetComponentInParent<EnemyAI>()) ai->Sensed(other, false);
}

}  // namespace sw::kits
