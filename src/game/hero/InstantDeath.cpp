/*
 * Delivers one lethal hit per volume and then disarms it through firstTime. OnTriggerEnter chooses
 * the damage path by the victim's name before its tag, and an entry that finds no matching
 * component leaves the volume armed for the next one.
 */
#include "game/hero/InstantDeath.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyScript.h"
#include "game/hero/CloneUnder.h"
#include "kits/character/EnemyAI.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::game {

namespace {
void RemoveMarker(GameObject& victim) {
  if (auto* marker = victim.GetComponent<kits::MinimapMarker>()) marker->RemoveMarker();
}
}  // namespace

void InstantDeath::OnTriggerEnter(Collider& other) {
  if (!firstTime) return;
  GameObject& victim = *other.gameObject();
  if (victim.name() == "PatrolBot") {
    auto* soldier = victim.GetComponent<EnemyScript>();
    if (!soldier) return;
    currentEnemy = &victim;
    RemoveMarker(victim);
    soldier->ApplyDamage(kSoldierDamage);
  } else if (other.CompareTag("Enemy")) {
    auto* ai = victim.GetComponent<kits::EnemyAI>();
    if (!ai) return;
    currentEnemy = &victim;
    RemoveMarker(victim);
    // This path lowers the kit's health field directly instead of calling a damage method: a
    // health of 100 goes to 0, a larger one keeps the rest.
    ai->currentHealth -= kEnemyDamage;
  } else {
    return;
  }
  // The blast is cloned at this volume, then unparented so that it stays put when the volume moves
  // on.
  if (!gameObject()->CompareTag("Shuriken") && deathBlast) {
    tempRef = CloneUnder(world(), *deathBlast, *transform());
    if (tempRef) tempRef->transform()->SetParent(nullptr, true);
  }
  firstTime = false;
}

void InstantDeath::Describe(TypeInfo<InstantDeath>& t) {
  t.Field("currentEnemy", &InstantDeath::currentEnemy)
      .Field("firstTime", &InstantDeath::firstTime)
      .Field("deathBlast", &InstantDeath::deathBlast)
      .Field("tempRef", &InstantDeath::tempRef);
}

}  // namespace sw::game
