/*
 * Hands a projectile its shooter once it has been spawned, and lists the fields shared by
 * projectile damage components under their names.
 */
#include "game/damage/DamageBase.h"

#include "engine/core/GameObject.h"
#include "game/WeaponBase.h"

namespace sw::game {

void DamageBase::GiveOwner(GameObject& projectile, GameObject* owner) {
  // Each component is looked up by itself, so a projectile that lacks one or both is accepted.
  if (auto* d = projectile.GetComponent<DamageBase>()) d->Owner = owner;
  if (auto* w = projectile.GetComponent<WeaponBase>()) w->Owner = owner;
}

void DamageBase::Describe(TypeInfo<DamageBase>& t) {
  t.Field("Effect", &DamageBase::Effect)
      .Field("waterEffecet", &DamageBase::waterEffecet)
      .Field("LifeTimeEffect", &DamageBase::LifeTimeEffect)
      .Field("Owner", &DamageBase::Owner)
      .Field("Damage", &DamageBase::Damage);
}

}  // namespace sw::game
