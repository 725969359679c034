/*
 * Runs two independent weapon timers against one target that Start looks up once. Update gives up
 * without a target, then checks the firing permission, then handles the missile and the barrel
 * volley each on its own timer. Both timers compare game time, so they go on running while firing
 * is forbidden, and a weapon whose interval has passed fires in the first permitted frame.
 */
#include "game/hostiles/ShootGuideMissile.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace sw::game {

void ShootGuideMissile::Start() {
  if (GameObject* player = world().Find("Player")) targetTrans = player->transform();
}

void ShootGuideMissile::SetMuzzles(bool on) {
  // The list may be shorter than kBarrels, and empty entries are skipped.
  for (size_t i = 0; i < kBarrels && i < muzzles.size(); ++i)
    if (ParticleSystem* m = muzzles[i].get()) m->SetEmission(on);
}

void ShootGuideMissile::Update() {
  Transform* target = targetTrans.get();
  if (!target) return;
  if (!shootable) {
    SetMuzzles(false);
    return;
  }
  const float now = Time::time();
  if (now - lastShootTime > shootInterval) {
    if (missile && shootPos)
      world().Instantiate(*missile, shootPos->position(), shootPos->rotation());
    // The timer restarts even when there was nothing to launch.
    lastShootTime = now;
  }
  if (now - lastShootBulletTime > shootBulletInterval) {
    // One aim point per volley, and one direction from the helicopter's centre: the two rounds
    // fly parallel, a barrel's width apart.
    const Vector3 aim = target->position() + vec::up * kAimHeight +
                        world().random().InsideUnitSphere() * kAimScatter;
    const Quaternion look = LookRotation(aim - transform()->position());
    for (size_t i = 0; i < kBarrels && i < shootBulletPos.size(); ++i) {
      Transform* barrel = shootBulletPos[i].get();
      if (!barrel) continue;
      if (bullet) world().Instantiate(*bullet, barrel->position(), look);
      // Switched on only beside a barrel that exists; the else branch below switches it off in a
      // later frame without a volley.
      if (i < muzzles.size())
        if (ParticleSystem* m = muzzles[i].get()) m->SetEmission(true);
    }
    lastShootBulletTime = now;
  } else {
    SetMuzzles(false);
  }
}

void ShootGuideMissile::Describe(TypeInfo<ShootGuideMissile>& t) {
  t.Field("shootPos", &ShootGuideMissile::shootPos)
      .Field("missile", &ShootGuideMissile::missile)
      .Field("bullet", &ShootGuideMissile::bullet)
      .Field("shootable", &ShootGuideMissile::shootable)
      .Field("shootBulletPos", &ShootGuideMissile::shootBulletPos)
      .Field("shootInterval", &ShootGuideMissile::shootInterval)
      .Field("shootBulletInterval", &ShootGuideMissile::shootBulletInterval)
      .Field("muzzles", &ShootGuideMissile::muzzles);
}

}  // namespace sw::game
