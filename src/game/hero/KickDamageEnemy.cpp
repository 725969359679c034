/*
 * Takes kDamage from the EnemyScript of a "PatrolBot" on each trigger entry and keeps no state
 * between hits.
 */
#include "game/hero/KickDamageEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyScript.h"

namespace sw::game {

void KickDamageEnemy::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->name() != "PatrolBot") return;
  if (auto* soldier = other.gameObject()->GetComponent<EnemyScript>())
    soldier->ApplyDamage(kDamage);
}

}  // namespace sw::game
