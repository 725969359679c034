/*
 * Turns a held trigger into timed shots: the press and the physics steps both go through TryShot,
 * which checks interval and magazine before Spawn.
 */
#include "game/aircraft/TriggerGun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace sw::game {

void TriggerGun::SetTriggerState(bool fire) {
  if (fire == isFireing) return;
  isFireing = fire;
  if (fire) TryShot();
}

void TriggerGun::Reload() {
  bulletCount = bulletCapacity;
  PlayOnce(reloadSound);
}

void TriggerGun::FixedUpdate() {
  if (isFireing) TryShot();
}

void TriggerGun::PlayOnce(const AssetRef<AudioClip>& clip) {
  auto* src = GetComponent<AudioSource>();
  if (!src || !clip) return;
  src->loop = false;
  src->PlayOneShot(clip);
}

void TriggerGun::TryShot() {
  const float now = Time::time();
  if (now - lastShotTime < shotInterval) return;
  // Stamped before the magazine check, so an empty gun clicks at its firing rate and not on every
  // physics step.
  lastShotTime = now;
  if (!unlimitedAmmo) {
    if (bulletCount <= 0) {
      PlayOnce(emptySound);
      return;
    }
    --bulletCount;
  }
  Spawn();
  PlayOnce(shotSound);
}

}  // namespace sw::game
