/*
 * Puts the rounds of one shot into the world as copies of a template, hands them their owner and
 * sets them moving through physics. When to fire and what a shot costs are not decided here.
 */
#include "game/aircraft/BulletCS.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/WeaponBase.h"
#include "game/damage/DamageBase.h"

namespace sw::game {

void BulletCS::Spawn() {
  const GameObject* tmpl = bullet.get();
  if (!tmpl) return;
  // One scatter draw serves both rounds, so the pair flies parallel; a draw inside the loop would
  // send each its own way.
  const Vector3 dir = WeaponBase::Scattered(transform()->forward(), spread, world().random());
  GameObject* carrier = WeaponBase::Carrier(*transform());
  const Rigidbody* carrierBody = carrier->GetComponent<Rigidbody>();
  for (size_t i = 0; i < 2 && i < bulletpos.size(); ++i) {
    const Transform* at = bulletpos[i].get();
    if (!at) continue;
    GameObject* b = world().Instantiate(*tmpl, at->position(), at->rotation());
    if (!b) continue;
    DamageBase::GiveOwner(*b, carrier);
    b->transform()->SetForward(dir);
    if (auto* rb = b->GetComponent<Rigidbody>()) {
      // The carrier's velocity is set first and the push adds to it, so the round keeps the
      // carrier's motion. Without a body on the carrier only the push counts.
      if (carrierBody) rb->SetVelocity(carrierBody->velocity());
      rb->AddForce(dir * forceShoot);
    }
  }
}

void BulletCS::Describe(TypeInfo<BulletCS>& t) {
  t.Field("bullet", &BulletCS::bullet)
      .Field("shotSound", &BulletCS::shotSound)
      .Field("emptySound", &BulletCS::emptySound)
      .Field("reloadSound", &BulletCS::reloadSound)
      .Field("shotInterval", &BulletCS::shotInterval)
      .Field("spread", &BulletCS::spread)
      .Field("forceShoot", &BulletCS::forceShoot)
      .Field("unlimitedAmmo", &BulletCS::unlimitedAmmo)
      .Field("bulletCapacity", &BulletCS::bulletCapacity)
      .Field("bulletCount", &BulletCS::bulletCount)
      .Field("bulletpos", &BulletCS::bulletpos);
  DescribeTrigger(t);
}

}  // namespace sw::game
