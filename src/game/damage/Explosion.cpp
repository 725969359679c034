/*
 * Start does all the work once: it gathers the colliders in range, plays a sound and pushes the
 * bodies. With Radius 0 the sound still plays but nothing is pushed.
 */
#include "game/damage/Explosion.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace sw::game {

void Explosion::Start() {
  const Vector3 c = transform()->position();
  hits_.clear();
  // A sphere of radius 0 holds nothing.
  if (Radius > 0) Physics::OverlapSphere(c, float(Radius), hits_);
  if (!Sounds.empty())
    AudioSource::PlayClipAtPoint(Sounds[size_t(RandomRange(0, int(Sounds.size())))], c);
  // The push is per collider: a body with two colliders in range is pushed twice.
  for (Collider* col : hits_)
    if (Rigidbody* body = col->attachedRigidbody())
      body->AddExplosionForce(float(Force), c, float(Radius), kUpwardsModifier, ForceMode::Force);
}

void Explosion::Describe(TypeInfo<Explosion>& t) {
  t.Field("Force", &Explosion::Force)
      .Field("Radius", &Explosion::Radius)
      .Field("Sounds", &Explosion::Sounds);
}

}  // namespace sw::game
