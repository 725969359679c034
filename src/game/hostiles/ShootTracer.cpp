/*
 * Spawns rounds and pushes them forward, first from a delayed coroutine and then from Update, both
 * through Fire and sharing lastShootTime.
 */
#include "game/hostiles/ShootTracer.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace sw::game {

void ShootTracer::Start() {
  StartCoroutine(InitShoot());
}

// Returns null when there is no template; a round without a rigid body is spawned but not pushed.
GameObject* ShootTracer::Fire(float force) {
  if (!tracerObj) return nullptr;
  Transform* gun = transform();
  GameObject* round = world().Instantiate(*tracerObj, gun->position(), gun->rotation());
  if (auto* rb = round ? round->GetComponent<Rigidbody>() : nullptr)
    rb->AddForce(gun->forward() * force);
  return round;
}

Routine ShootTracer::InitShoot() {
  co_await WaitForSeconds(initShootTime);
  Fire(kFirstForce);
  // Lets Update's repeats begin: a first shot at 5 s is followed by one just after 35 s.
  lastShootTime = Time::time();
}

void ShootTracer::Update() {
  const float now = Time::time();
  if (now - lastShootTime <= shootInterval) return;
  obj = Fire(kRepeatForce);
  lastShootTime = now;
}

void ShootTracer::Describe(TypeInfo<ShootTracer>& t) {
  t.Field("tracerObj", &ShootTracer::tracerObj)
      .Field("shootInterval", &ShootTracer::shootInterval)
      .Field("initShootTime", &ShootTracer::initShootTime);
}

}  // namespace sw::game
