// The hero's punch volume against the character kit's melee enemies (tagged "Enemy"). On the
// first contact it disarms itself (its box collider goes off until something switches it on
// again) and, a moment later, looks whether the enemy has died: a dead one loses its minimap
// marker and its capsule. With isPunch set the damage comes from the kit's own melee; cleared
// (the flight power does), the volume takes 100 itself first.
//
// The kill itself is counted once, by the kit's enemy death hook, which sees the same enemy at
// its next pass; counting it here too would lower the objectives twice for one enemy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw::kits {
class EnemyAI;
}

namespace sw::game {

class DemageEnemy : public Behaviour {
 public:
  static constexpr float kCheckDelay = 0.01f;  // [s]
  static constexpr float kPunchDamage = 100;   // taken when isPunch is off

  // Class-wide, for the whole run.
  static bool isPunch;
  static bool enemyDEtectedOnHit;

  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeInfo<DemageEnemy>& t);

 private:
  Routine CheckEnemyHealth();

  Ref<GameObject> currentEnemy;
  Ref<kits::EnemyAI> currentEnemyController;
};

}  // namespace sw::game
