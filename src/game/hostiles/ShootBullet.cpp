/*
 * Fires aimed bullets in bursts timed by Update. A frame has to pass the range check, then the
 * switch between burst and pause, then the shot interval before ShootAt spawns anything. Start
 * caches the muzzle transform that InRange and ShootAt use, and Update does nothing without it.
 */
#include "game/hostiles/ShootBullet.h"

#include "engine/core/World.h"

namespace sw::game {

void ShootBullet::Start() {
  if (!player)
    if (GameObject* p = Find("Player")) player = p->transform();
  myTransform = transform();
}

// A null target counts as out of range, which lets Update pass an unset car.
bool ShootBullet::InRange(const Transform* target) const {
  return target && Distance(myTransform->position(), target->position()) <= shootableDistance;
}

void ShootBullet::ShootAt(const Transform& target) {
  const Vector3 muzzle = myTransform->position();
  // The scatter is in metres at the target, so its angle shrinks with distance: 3 m at 100 m is
  // under 2 degrees.
  const Vector3 aim =
      target.position() + Vector3(0, kAimHeight, 0) - muzzle + RandomInsideUnitSphere() * rndRange;
  world().Instantiate(*bullet, muzzle, LookRotation(aim, vec::up));
}

void ShootBullet::Update() {
  Transform* target = player.get();
  if (!target || !myTransform) return;
  Transform* car = playercar.get();
  if (!InRange(target) && !InRange(car)) return;

  const float now = Time::time();
  // With the defaults, a target first coming into range at 50 s finds the burst from 0 s expired,
  // so a pause starts and shooting begins just after 52 s.
  if (restFlag && now - lastRestTime > shootRestTime) {
    restFlag = false;
    shootingTime = now;
  } else if (now - shootingTime > shootDuringTime) {
    if (restFlag) return;
    restFlag = true;
    lastRestTime = now;
  }
  if (restFlag) return;
  if (now - lastShootTime <= shootInterval) return;
  lastShootTime = now;
  if (!bullet) return;
  // Whoever is out is shot at, from any distance, once either of them is in range.
  if (target->gameObject()->activeInHierarchy()) ShootAt(*target);
  if (car && car->gameObject()->activeInHierarchy()) ShootAt(*car);
}

void ShootBullet::Describe(TypeInfo<ShootBullet>& t) {
  t.Field("player", &ShootBullet::player)
      .Field("playercar", &ShootBullet::playercar)
      .Field("bullet", &ShootBullet::bullet)
      .Field("rndRange", &ShootBullet::rndRange)
      .Field("shootInterval", &ShootBullet::shootInterval)
      .Field("shootDuringTime", &ShootBullet::shootDuringTime)
      .Field("shootRestTime", &ShootBullet::shootRestTime)
      .Field("shootableDistance", &ShootBullet::shootableDistance);
}

}  // namespace sw::game
