/*
 * Places up to two copies of the missile template, one at each muzzle point, when the base gun
 * calls for a shot. Without a template nothing appears.
 */
#include "game/aircraft/MissileCS.h"

#include "engine/core/World.h"

namespace sw::game {

void MissileCS::Spawn() {
  const GameObject* tmpl = missileObj.get();
  if (!tmpl) return;
  const Quaternion rot = transform()->rotation();
  // A shorter list is fine, and an empty slot is skipped without holding back the other missile.
  for (size_t i = 0; i < 2 && i < bulletpos.size(); ++i)
    if (const Transform* at = bulletpos[i].get()) world().Instantiate(*tmpl, at->position(), rot);
}

void MissileCS::Describe(TypeInfo<MissileCS>& t) {
  t.Field("missileObj", &MissileCS::missileObj)
      .Field("shotSound", &MissileCS::shotSound)
      .Field("emptySound", &MissileCS::emptySound)
      .Field("reloadSound", &MissileCS::reloadSound)
      .Field("shotInterval", &MissileCS::shotInterval)
      .Field("unlimitedAmmo", &MissileCS::unlimitedAmmo)
      .Field("bulletCapacity", &MissileCS::bulletCapacity)
      .Field("bulletCount", &MissileCS::bulletCount)
      .Field("bulletpos", &MissileCS::bulletpos);
  DescribeTrigger(t);
}

}  // namespace sw::game
