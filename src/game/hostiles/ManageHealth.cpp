#include "game/hostiles/ManageHealth.h"

#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemies/PatrolMoveController.h"
#include "game/hostiles/ShootBullet.h"

namespace sw::game {

void ManageHealth::OnCollisionEnter(const Collision& c) {
  GameObject* other = c.gameObject;
  if (!other || !other->CompareTag("Bullet")) return;
  if (other->name() == "bullet_minirocket(Clone)")
    health -= kMiniRocketDamage;
  else if (other->name() == "bullet_normal(Clone)")
    health -= kNormalDamage;
  CheckDeath();
}

void ManageHealth::SetDamage(int damage) {
  health -= static_cast<float>(damage);
  CheckDeath();
}

void ManageHealth::CheckDeath() {
  if (health <= 0) Dead();
}

void ManageHealth::Dead() {
  Transform* self = transform();
  if (GameObject* fx = explosionEffect.get())
    for (const Ref<Transform>& at : explosionPos) {
      if (!at) continue;
      GameObject* fire = world().Instantiate(*fx, at->position(), Identity());
      if (!fire) continue;
      fire->transform()->SetParent(self);
      world().Destroy(fire, kFireTime);
    }
  deadFlag = true;
  for (const Ref<ParticleSystem>& trail : wake)
    if (ParticleSystem* p = trail.get()) p->SetEmission(false);
  // Switched off as well as removed: removal waits for the end of the frame, and a vehicle hit
  // in the physics step would otherwise drive and fire once more in this one.
  if (auto* mover = GetComponent<PatrolMoveController>()) {
    mover->SetEnabled(false);
    world().Destroy(mover);
  }
  if (auto* gunner = gameObject()->GetComponentInChildren<ShootBullet>()) {
    gunner->SetEnabled(false);
    world().Destroy(gunner);
  }
}

void ManageHealth::Update() {
  if (!deadFlag) return;
  const float dt = Time::deltaTime();
  Transform* self = transform();
  self->SetPosition(self->position() - Vector3(0, kSinkSpeed * dt, 0));
  // The axis is taken in the vehicle's own frame with the components of its world forward, so
  // the tilt wanders as the vehicle turns over.
  self->Rotate(self->forward(), kTiltRate * dt, Space::Self);
  if (self->position().y < kGoneBelow) world().Destroy(gameObject());
}

void ManageHealth::Describe(TypeInfo<ManageHealth>& t) {
  t.Field("health", &ManageHealth::health)
      .Field("enemykind", &ManageHealth::enemykind)
      .Field("explosionEffect", &ManageHealth::explosionEffect)
      .Field("explosionPos", &ManageHealth::explosionPos)
      .Field("wake", &ManageHealth::wake)
      .Method("Dead", &ManageHealth::Dead)
      .Method("SetDamage", &ManageHealth::SetDamage);
}

}  // namespace sw::game
