/*
 * Aims and attributes shots for the weapons deriving from this class, and lists the fields they
 * share for the type registry.
 */
#include "game/WeaponBase.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace sw::game {

Vector3 WeaponBase::Scattered(const Vector3& forward, float spread, Random& rnd) {
  // Separate declarations fix the order of the draws, x then y then z, which constructor arguments
  // would not.
  const float sx = rnd.Range(-spread, spread), sy = rnd.Range(-spread, spread),
              sz = rnd.Range(-spread, spread);
  // A spread of 50 shifts each axis by at most 0.1; the sum is not normalised.
  return forward + Vector3(sx, sy, sz) / 100.0f * 0.2f;
}

GameObject* WeaponBase::Carrier(Transform& weapon) {
  for (Transform* t = &weapon; t; t = t->parent())
    if (t->GetComponent<Rigidbody>()) return t->gameObject();
  return weapon.root()->gameObject();
}

void WeaponBase::Describe(TypeInfo<WeaponBase>& t) {
  t.Field("Owner", &WeaponBase::Owner)
      .Field("Target", &WeaponBase::Target)
      .Field("TargetTag", &WeaponBase::TargetTag)
      .Field("RigidbodyProjectile", &WeaponBase::RigidbodyProjectile)
      .Field("TorqueSpeedAxis", &WeaponBase::TorqueSpeedAxis)
      .Field("TorqueObject", &WeaponBase::TorqueObject);
}

}  // namespace sw::game
