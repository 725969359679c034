/*
 * Contact and verdict are separate steps: OnTriggerEnter remembers the struck object and starts a
 * coroutine, which reads the enemy's health after kCheckDelay. The two static flags are shared by
 * every instance, so a change of isPunch during the wait also affects a check already under way.
 */
#include "game/hero/DemageEnemy.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kits/character/EnemyAI.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::game {

bool DemageEnemy::isPunch = true;
bool DemageEnemy::enemyDEtectedOnHit = false;

void DemageEnemy::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Enemy")) return;
  enemyDEtectedOnHit = true;
  currentEnemy = other.gameObject();
  StartCoroutine(CheckEnemyHealth());
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

Routine DemageEnemy::CheckEnemyHealth() {
  co_await WaitForSeconds(kCheckDelay);
  // Resolved after the wait, since the enemy may be gone by then; without an EnemyAI the routine
  // ends here.
  GameObject* enemy = currentEnemy.get();
  currentEnemyController = enemy ? enemy->GetComponent<kits::EnemyAI>() : nullptr;
  kits::EnemyAI* ai = currentEnemyController.get();
  if (!ai) co_return;
  // With isPunch cleared, a health of 80 becomes -20 and the cleanup below runs; 150 becomes 50
  // and the routine ends at the next line.
  if (!isPunch) ai->currentHealth -= kPunchDamage;
  if (ai->currentHealth > 0) co_return;
  if (auto* marker = enemy->GetComponent<kits::MinimapMarker>()) marker->RemoveMarker();
  if (auto* capsule = enemy->GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
  StopAllCoroutines();
}

void DemageEnemy::Describe(TypeInfo<DemageEnemy>& t) {
  t.Field("currentEnemy", &DemageEnemy::currentEnemy);
}

}  // namespace sw::game
