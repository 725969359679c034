// What every projectile's damage component shares: the effects it leaves where it ends, who
// fired it (its contacts with the shooter are ignored) and how much it hurts.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class DamageBase : public Behaviour {
 public:
  Ref<GameObject> Effect;        // impact or explosion spawned where the projectile ends
  Ref<GameObject> waterEffecet;  // splash spawned when it ends on water
  float LifeTimeEffect = 3;      // [s] a spawned effect lives this long
  Ref<GameObject> Owner;         // the shooter, set by the launcher
  int Damage = 1;

  // Gives a freshly spawned projectile its shooter, on its damage component and its mover
  // (a WeaponBase), whichever it has.
  static void GiveOwner(GameObject& projectile, GameObject* owner);

  static void Describe(TypeInfo<DamageBase>& t);
};

}  // namespace sw::game
