/*
 * Takes hits off HP and swaps the vehicle for its wreck once they are used up. SetDamage and
 * direct calls both run through ApplyDamage, which shows the hit, lowers HP, updates the bar and
 * ends in Dead. Dead is also registered by name, so it can run while HP is still above 0. The flag
 * dead_ keeps the swap to a single time on either path.
 */
#include "game/damage/DamageManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/enemyHealthBar.h"

namespace sw::game {

void DamageManager::Start() {
  // A short list is only reported: SpawnEffect skips the entries it lacks, so the vehicle still
  // takes damage and dies.
  if (static_cast<int>(paticle.size()) < kEffects)
    Log::Error("DamageManager on " + gameObject()->path() + ": paticle has " +
               std::to_string(paticle.size()) + " entries, needs " + std::to_string(kEffects) +
               " (0 splash, 1 dust, 4 hit)");
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->InitHealth(static_cast<float>(HP));
}

// A life of 0 schedules no removal here, which leaves the effect to end itself.
void DamageManager::SpawnEffect(int entry, float life) const {
  if (entry >= static_cast<int>(paticle.size())) return;
  const GameObject* tmpl = paticle[static_cast<size_t>(entry)].get();
  if (!tmpl) return;
  GameObject* fx = world().Instantiate(*tmpl, transform()->position(), Identity());
  if (fx && life > 0) world().Destroy(fx, life);
}

void DamageManager::ApplyDamage(int damage, GameObject* killer) {
  SpawnEffect(kHit, kHitEffectLife);
  // HP may drop below 0, and the bar is handed that value: 10 less a hit of 25 gives -15.
  HP -= damage;
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->RecvHealthVal(static_cast<float>(HP));
  if (!HitSound.empty()) {
    // The upper bound is exclusive, so three sounds give an index of 0 to 2.
    const int pick = RandomRange(0, static_cast<int>(HitSound.size()));
    AudioSource::PlayClipAtPoint(HitSound[static_cast<size_t>(pick)], transform()->position());
  }
  if (HP > 0 || dead_) return;
  // Into the sea or the ground: a splash or dust cloud instead of a wreck. These stay for the
  // effect's own clean-up to remove.
  if (killer && killer->CompareTag("water")) {
    // Effect is cleared after either cloud because Dead reads it to decide whether to leave a
    // wreck.
    SpawnEffect(kSplash, 0);
    Effect.Reset();
  } else if (killer && killer->CompareTag("Terrain")) {
    SpawnEffect(kDust, 0);
    Effect.Reset();
  }
  Dead();
}

void DamageManager::Dead() {
  if (dead_) return;
  dead_ = true;
  if (const GameObject* wreckTemplate = Effect.get()) {
    Vector3 at = transform()->position();
    if (wreckTemplate->name() == "f16a_Dead_off") at += vec::up * kJetWreckLift;
    GameObject* wreck = world().Instantiate(*wreckTemplate, at, transform()->rotation());
    Rigidbody* from = GetComponent<Rigidbody>();
    Rigidbody* to = wreck ? wreck->GetComponent<Rigidbody>() : nullptr;
    // Without a rigid body on both sides the wreck simply starts with its template's own motion.
    if (from && to) to->SetVelocity(from->velocity());
  }
  world().Destroy(gameObject());
}

void DamageManager::Describe(TypeInfo<DamageManager>& t) {
  t.Field("HitSound", &DamageManager::HitSound)
      .Field("Effect", &DamageManager::Effect)
      .Field("HP", &DamageManager::HP)
      .Field("paticle", &DamageManager::paticle)
      .Method("SetDamage", &DamageManager::SetDamage)
      .Method("Dead", &DamageManager::Dead);
}

}  // namespace sw::game
