/*
 * Registers the shared projectile fields by name; the strings stand apart from the members, so
 * renaming a member leaves its registered name unchanged.
 */
#include "game/damage/DamageBase.h"

#include "engine/core/GameObject.h"

namespace sw::game {

void DamageBase::Describe(TypeInfo<DamageBase>& t) {
  t.Field("Effect", &DamageBase::Effect)
      .Field("waterEffecet", &DamageBase::waterEffecet)
      .Field("LifeTimeEffect", &DamageBase::LifeTimeEffect)
      .Field("Owner", &DamageBase::Owner)
      .Field("Damage", &DamageBase::Damage);
}

}  // namespace sw::game
