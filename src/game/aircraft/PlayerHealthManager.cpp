/*
 * Turns hits into lost health and, once, into a lost mission. The number itself lives in the
 * GameManager singleton, so Awake refills it for each new jet. The three damage handlers differ
 * only in their cost, scaled by the difficulty setting, and all go through Lower, which redraws
 * the bar and reports the loss to the level.
 */
#include "game/aircraft/PlayerHealthManager.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelManager.h"

namespace sw::game {

void PlayerHealthManager::Awake() {
  GameManager::Instance().playerhealthamount = kFullHealth;
  ShowHealth();
}

void PlayerHealthManager::Start() {
  ShowHealth();
  Log::Info("Tag = " + tag());
  if (CompareTag("Car")) {
    carFire = world().FindWithTag("Fire");
    if (GameObject* fire = carFire.get()) fire->SetActive(false);
  }
}

void PlayerHealthManager::OnDamage() {
  Lower(kHitDamage * GameSettings::enemyDamage());
}

void PlayerHealthManager::OnDamageBullet() {
  Lower(kBulletDamage * GameSettings::enemyDamage());
}

void PlayerHealthManager::OnDamageMissile() {
  Lower(kMissileDamage * GameSettings::enemyDamage());
}

void PlayerHealthManager::ShowHealth() {
  if (Image* bar = PlayerHealth.get())
    bar->fillAmount = Clamp01(GameManager::Instance().playerhealthamount / kFullHealth);
}

// At a difficulty factor of 1 a homing missile costs 2.5 x 8 = 20, so the fifth brings 100 down to
// exactly 0 and loses the jet. Later hits still lower the number, but the bar stays clamped at 0.
void PlayerHealthManager::Lower(float amount) {
  GameManager& gm = GameManager::Instance();
  gm.playerhealthamount -= amount;
  ShowHealth();
  if (gm.playerhealthamount > 0 || isdead) return;
  // Latched before the level is told, so a further hit cannot report the loss twice. Status and
  // cause are set ahead of OnLevelCheck, so both are in place when it runs.
  isdead = true;
  if (auto* audio = GetComponent<AudioSource>()) audio->Play();
  gm.GameStatus = GameManager::kLoose;
  if (auto* level = world().FindObjectOfType<LevelManager>()) {
    level->SetFailureCause(LevelManager::kJetDown);
    level->OnLevelCheck();
  }
}

void PlayerHealthManager::Describe(TypeInfo<PlayerHealthManager>& t) {
  t.Field("PlayerHealth", &PlayerHealthManager::PlayerHealth)
      .Field("carFire", &PlayerHealthManager::carFire)
      .Field("isdead", &PlayerHealthManager::isdead)
      .Method("OnDamage", &PlayerHealthManager::OnDamage)
      .Method("OnDamageBullet", &PlayerHealthManager::OnDamageBullet)
      .Method("OnDamageMissile", &PlayerHealthManager::OnDamageMissile);
}

}  // namespace sw::game
