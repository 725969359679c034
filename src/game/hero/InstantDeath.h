// A one-shot kill volume (power hits, thrown objects): the first soldier ("PatrolBot") or kit
// enemy (tagged "Enemy") it touches dies, loses its minimap marker, and a blast is left where
// it happened, unless the volume is a thrown "Shuriken". After that it never kills again.
//
// The victim's own death handling counts the objective (the soldier's, or the kit's death
// hook), so the volume does not count it a second time.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class InstantDeath : public Behaviour {
 public:
  static constexpr int kSoldierDamage = 110;
  static constexpr float kEnemyDamage = 100;

  Ref<GameObject> deathBlast;  // effect template left at the kill

  bool armed() const { return firstTime; }
  GameObject* lastBlast() const { return tempRef.get(); }

  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeInfo<InstantDeath>& t);

 private:
  Ref<GameObject> currentEnemy;
  bool firstTime = true;
  Ref<GameObject> tempRef;
};

}  // namespace sw::game
