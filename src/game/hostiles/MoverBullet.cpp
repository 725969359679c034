/*
 * Moves a bullet once per physics step, either by setting its velocity or by turning it to match
 * the velocity physics gave it; Speed grows in both modes.
 */
#include "game/hostiles/MoverBullet.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace sw::game {

void MoverBullet::Start() {
  world().Destroy(gameObject(), static_cast<float>(Lifetime));
  body_ = GetComponent<Rigidbody>();
}

void MoverBullet::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  if (!RigidbodyProjectile) {
    const Vector3 v = rb->velocity();
    // A body at rest has no direction to look along, so the last rotation stays.
    if (Normalized(v) != vec::zero) transform()->SetRotation(LookRotation(v));
  } else {
    rb->SetVelocity(transform()->forward() * Speed * Time::fixedDeltaTime());
  }
  // Per step and not scaled by time, as the templates are tuned.
  if (Speed < SpeedMax) Speed += SpeedMult * SpeedMult;
}

void MoverBullet::Describe(TypeInfo<MoverBullet>& t) {
  t.Field("Lifetime", &MoverBullet::Lifetime)
      .Field("Speed", &MoverBullet::Speed)
      .Field("SpeedMax", &MoverBullet::SpeedMax)
      .Field("SpeedMult", &MoverBullet::SpeedMult);
}

}  // namespace sw::game
