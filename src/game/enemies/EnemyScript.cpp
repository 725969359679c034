/*
 * Runs a soldier that walks toward the hero, stops within shooting distance and fires in bursts
 * with rests between. Start gathers the parts and applies the difficulty; Update then turns,
 * shoots through BurstTimer and Shoot, and steers the NavMeshAgent. Damage arrives as the message
 * ApplyDamage or SetDamage, and the blow that empties health sets isdead, which stops Update and
 * leads through OnDeath to the clean-up coroutine. The attack flag is static, so all soldiers
 * share it.
 */
#include "game/enemies/EnemyScript.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/enemies/SoldierBullet.h"
#include "game/enemies/enemyHealthBar.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SpawnedHero.h"
#include "kits/character/HitFeedback.h"

namespace sw::game {

bool EnemyScript::attack = false;

void EnemyScript::Play(const char* state) {
  if (Animation* a = MyAnim.get()) a->Play(state);
}

void EnemyScript::Start() {
  if (Transform* bar = transform()->Find("enemyhealth")) {
    enemyhealtsprite.resize(2);
    enemyhealtsprite[0] = bar->GetChild(0);
    enemyhealtsprite[1] = bar->GetChild(1);
  }
  myaudio = GetComponent<AudioSource>();
  BulletPos = transform()->Find("Turret/bulletPos");
  if (enemy) MyAnim = enemy->GetComponent<Animation>();
  attack = false;
  nav = GetComponent<NavMeshAgent>();
  if (nav) nav->speed = kAgentSpeed;
  // The difficulty: a tighter scatter and shorter rests the harder it is.
  rndRange /= GameSettings::enemyAccuracy();
  shootRestTime /= GameSettings::enemyAggression();
  // Makes sure slot 0 exists, since the hero found at run time is written there over whatever the
  // scene had set.
  if (players.empty()) players.resize(1);
  if (GameObject* hero = spawnedHero.get()) players[0] = hero->transform();
  Play("idle_2");
  if (bullet) SoldierBullet::Reserve(world(), *bullet, kRoundsReady);
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->InitHealth(health);
}

// Turning and firing use the isInRange and attack left by the previous frame, so a soldier that
// comes into range starts turning one frame later. When players[0] is gone or inactive,
// currentPlayer keeps the last target.
void EnemyScript::Update() {
  if (isdead) return;
  if (!players.empty() && players[0] && players[0]->gameObject()->activeInHierarchy())
    currentPlayer = players[0];
  Transform* hero = currentPlayer.get();
  if (!hero) return;

  // First half: last frame's decisions.
  if (isInRange) {
    Vector3 flat = hero->position() - transform()->position();
    flat.y = 0;
    if (SqrMagnitude(flat) > 1e-8f) {
      const Quaternion look = LookRotation(flat, transform()->up());
      transform()->SetRotation(Slerp(transform()->rotation(), look, kTurnRate * Time::deltaTime()));
    }
    if (attack) BurstTimer();
  }

  // Second half: this frame's decisions.
  playerPos = hero->position() - transform()->position();
  // Squared, and compared with maxRange and shootableDistance as they are, so both hold squared
  // metres: a value of 400 means 20 m.
  const float d2 = SqrMagnitude(playerPos);
  NavMeshAgent* agent = nav.get();
  const bool agentOn = agent && agent->isActiveAndEnabled();
  if (!(d2 < maxRange)) {
    isInRange = false;
    if (agentOn) agent->Stop();
    Play("idle_2");
    return;
  }
  isInRange = true;
  if (attack) {
    if (agentOn) agent->Stop();
  } else {
    if (agentOn) {
      agent->Resume();
      agent->SetDestination(hero->position());
    }
    Play("walk");
  }
  if (d2 < shootableDistance) {
    attack = true;
  } else {
    attack = false;
    Play("walk");
  }
}

// Alternates bursts and rests by game time. With shootDuringTime 2 and shootRestTime 3, a burst
// begun at 10 s fires every shootInterval until just past 12 s, then rests until just past 15 s.
// The clocks run on while nobody calls this, so a burst broken off for longer than shootDuringTime
// resumes with a rest.
void EnemyScript::BurstTimer() {
  const float t = Time::time();
  if (t - lastRestTime > shootRestTime && restFlag) {
    restFlag = false;
    shootingTime = t;
  } else if (t - shootingTime > shootDuringTime) {
    // The burst time stays exceeded all through the rest, so this branch is entered on every call;
    // without the return lastRestTime would move along with t and the rest would never end.
    if (restFlag) return;
    restFlag = true;
    lastRestTime = t;
  }
  if (!restFlag && t - lastShootTime > shootInterval) {
    lastShootTime = t;
    Shoot();
  }
}

void EnemyScript::Shoot() {
  Play("super_shot");
  Transform* muzzle = BulletPos.get();
  GameObject* shot = bullet.get();
  if (!muzzle || !shot || !currentPlayer) return;
  const Vector3 aim = currentPlayer->position() + Vector3(0, kAimHeight, 0);
  // The scatter is added before the direction is taken, so the line of fire passes within rndRange
  // metres of the aim point however far away the hero is.
  const Vector3 dir = aim - muzzle->position() + RandomInsideUnitSphere() * rndRange;
  SoldierBullet::Fire(world(), *shot, muzzle->position(), LookRotation(dir));
}

void EnemyScript::ApplyDamage(int damage) {
  Play("get_damage");
  health -= static_cast<float>(damage);
  for (const Ref<Transform>& sprite : enemyhealtsprite)
    if (Transform* s = sprite.get()) s->SetLocalScale({health / kFullHealth, 0.95f, 1});
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->RecvHealthVal(health);
  // The blows come from the hero, or from ahead when there is none.
  if (auto* fb = GetComponent<kits::HitFeedback>()) {
    const Vector3 from = currentPlayer ? currentPlayer->position()
                                       : transform()->position() + transform()->forward();
    // Must come before isdead is set below: only the blow that kills reports Killed, and later
    // blows on the body report Hit.
    if (health <= 0 && !isdead)
      fb->Killed(from);
    else
      fb->Hit(from);
  }
  // Setting isdead first keeps further blows from running OnDeath again and counting the objective
  // twice.
  if (health <= 0 && !isdead) {
    isdead = true;
    OnDeath();
  }
}

void EnemyScript::OnDeath() {
  // Counts the objective, checks the mission and takes the minimap marker off; the body stays.
  LevelManager::ObjectiveDestroyed(*gameObject(), LevelManager::kLeaveBody);
  if (AudioSource* a = myaudio.get()) a->Play();
  if (!enemyhealtsprite.empty() && enemyhealtsprite[0])
    if (Transform* bar = enemyhealtsprite[0]->parent()) bar->gameObject()->SetActive(false);
  // The body stays where it fell: an empty bar over it would only clutter the view.
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->SetEnabled(false);
  Play("die_knees");
  StartCoroutine(DestroyGameObjectWait());
}

Routine EnemyScript::DestroyGameObjectWait() {
  co_await WaitForSeconds(kCorpseDelay);
  // With its colliders off the body would have nothing to rest on, so the Rigidbody goes too and
  // the corpse stays put.
  if (auto* rb = GetComponent<Rigidbody>()) world().Destroy(rb);
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  // Removes only this component; the object itself remains as the corpse.
  world().Destroy(this);
}

void EnemyScript::Describe(TypeInfo<EnemyScript>& t) {
  t.Field("health", &EnemyScript::health)
      .Field("enemy", &EnemyScript::enemy)
      .Field("enemyhealtsprite", &EnemyScript::enemyhealtsprite)
      .Field("myaudio", &EnemyScript::myaudio)
      .Field("isdead", &EnemyScript::isdead)
      .Field("players", &EnemyScript::players)
      .Field("bullet", &EnemyScript::bullet)
      .Field("rndRange", &EnemyScript::rndRange)
      .Field("shootInterval", &EnemyScript::shootInterval)
      .Field("shootDuringTime", &EnemyScript::shootDuringTime)
      .Field("shootRestTime", &EnemyScript::shootRestTime)
      .Field("shootableDistance", &EnemyScript::shootableDistance)
      .Field("BulletPos", &EnemyScript::BulletPos)
      .Field("nav", &EnemyScript::nav)
      .Field("maxRange", &EnemyScript::maxRange)
      .Field("isInRange", &EnemyScript::isInRange)
      .Method("ApplyDamage", &EnemyScript::ApplyDamage)
      // Blasts and rounds that strike a gunner or soldier reach it through its DamageControl.
      .Method("SetDamage", &EnemyScript::ApplyDamage);
}

}  // namespace sw::game
