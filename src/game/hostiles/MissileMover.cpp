#include "game/hostiles/MissileMover.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/damage/DamageShoot.h"

namespace sw::game {

void MissileMover::Start() {
  timeCount = Time::time();
  world().Destroy(gameObject(), LifeTime);
  body_ = GetComponent<Rigidbody>();
  damage_ = GetComponent<DamageShoot>();
}

void MissileMover::Update() {
  // Half a second before the object is due to go, so the blast is never skipped.
  if (Time::time() >= timeCount + LifeTime - 0.5f)
    if (DamageShoot* d = damage_.get()) d->Active();
  if (guidance_ == Guidance::None) return;
  Home(Time::deltaTime());
  if (Seeker) Seek();
}

void MissileMover::FixedUpdate() {
  Rigidbody* rb = body_.get();
  if (!rb) return;
  const float step = Time::fixedDeltaTime();
  Random& rnd = world().random();
  const float jx = rnd.Range(-Noise.x, Noise.x);
  const float jy = rnd.Range(-Noise.y, Noise.y);
  const float jz = rnd.Range(-Noise.z, Noise.z);
  // Rebuilt from scratch every step, so the jitter never adds up.
  rb->SetVelocity(transform()->forward() * Speed * step + Vector3(jx, jy, jz));
  if (guidance_ == Guidance::None) {
    rb->SetAngularVelocity(vec::zero);
  } else if (Speed < SpeedMax) {
    Speed += SpeedMult * step;
  }
}

void MissileMover::Home(float dt) {
  GameObject* target = Target.get();
  if (!target) return;
  Transform* self = transform();
  const Transform* t = target->transform();
  const Vector3 at = t->position();
  const Vector3 aim = guidance_ == Guidance::Enemy ? at + vec::up * 2.0f : at + t->up() * 2.0f;
  const Vector3 pos = self->position();
  self->SetRotation(Slerp(self->rotation(), LookRotation(aim - pos, vec::up), dt * Damping));
  // The cone is checked after the turn, so a target the missile can still swing to is kept.
  const Vector3 ref = guidance_ == Guidance::Enemy ? aim : at;
  if (Dot(Normalized(ref - pos), self->forward()) < TargetLockDirection) {
    Target.Reset();
    if (guidance_ == Guidance::Enemy)
      if (Rigidbody* rb = body_.get()) rb->SetAngularVelocity(vec::zero);
  }
}

void MissileMover::Seek() {
  if (timetorock <= DurationLock) {
    ++timetorock;
  } else if (!locked && !Target) {
    const Vector3 pos = transform()->position();
    const Vector3 fwd = transform()->forward();
    const float range = static_cast<float>(DistanceLock);
    float best = 2147483648.0f;
    GameObject* nearest = nullptr;
    for (const std::string& tag : TargetTag) {
      world().ForEachWithTag(tag, [&](GameObject* go) {
        const Vector3 to = go->transform()->position() - pos;
        // Most objects are far off: only those whose square is within reach need the root.
        if (SqrMagnitude(to) >= range * range) return;
        const float r = Magnitude(to);
        if (r >= range || Dot(Normalized(to), fwd) < TargetLockDirection) return;
        // Strictly nearer only: on a tie the object met first keeps the target.
        if (r < best) {
          nearest = go;
          best = r;
        }
        locked = true;
      });
    }
    if (nearest) Target = nearest;
  }
  if (!Target) locked = false;
}

}  // namespace sw::game
