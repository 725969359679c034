/*
 * Runs a melee enemy on two clocks within one Update: cooldown, wind-up and turning advance by
 * frame time, while decisions wait for a pass every thinkInterval. A pass runs SelectTarget and
 * then, if the enemy is still alive, Act, which picks idle, attack or chase by the flat distance
 * to target. Swing only starts a blow; Update calls LandHit to deal its damage once the wind-up is
 * over. TakeHit lowers health and turns the enemy on its attacker, but leaves the death itself to
 * the next pass. reported_ keeps OnDestroy from repeating an end that SelectTarget has already
 * reported.
 */
#include "kits/character/EnemyAI.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "kits/character/AISensor.h"
#include "kits/character/HitFeedback.h"
#include "kits/character/LevelLink.h"
#include "kits/character/PlayerController.h"

namespace sw::kits {

namespace {
constexpr const char* kSensorName = "AI_Sensor";

// A hero without a PlayerController counts as alive, so a plain tagged object can be chased too.
bool Alive(const Transform* hero) {
  if (!hero) return false;
  const auto* pc = hero->GetComponent<PlayerController>();
  return !pc || !pc->isDead;
}
}  // namespace

void EnemyAI::Awake() {
  // OnDestroy relies on ScenePlaying, which answers false until the world is being watched.
  LevelLink::WatchScenes(world());
  agent_ = GetComponent<NavMeshAgent>();
  anim_ = GetComponent<Animation>();
  lastBlowFrom_ = transform()->position() + transform()->forward();
  if (!transform()->Find(kSensorName)) {
    GameObject* sensor = world().CreateObject(kSensorName, transform());
    sensor->SetLayer(gameObject()->layer());
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = sensorRadius;
    sphere->center = {0, 1, 0};
    sensor->AddComponent<AISensor>();
  }
}

void EnemyAI::OnEnable() {
  // Spread the passes of enemies that wake together over the interval.
  thinkLeft_ = thinkInterval * world().random().Value();
}

float EnemyAI::FlatDistance(const Transform& t) const {
  Vector3 d = t.position() - transform()->position();
  d.y = 0;
  return Magnitude(d);
}

void EnemyAI::PlayState(const std::string& name, float fade) {
  // Act asks for the same state pass after pass; only a change of state or a stopped animation
  // starts a fade.
  if (anim_ && (anim_->currentState() != name || !anim_->isPlaying())) anim_->CrossFade(name, fade);
}

void EnemyAI::Sensed(Collider& other, bool inside) {
  Transform* root = other.transform()->root();
  if (root == transform()->root() || !root->gameObject()->CompareTag("Player")) return;
  if (inside)
    sensed_ = root;
  else if (sensed_ == root)
    sensed_.Reset();
}

void EnemyAI::SelectTarget() {
  if (currentHealth <= 0) {
    // Set before the report, so the removal that follows is not reported again by OnDestroy.
    reported_ = true;
    LevelLink::ObjectiveDestroyed(*gameObject(), kDestroyDelay);
    if (agent_ && agent_->isActiveAndEnabled()) agent_->SetDestination(transform()->position());
    target.Reset();
    ++deathPasses_;
    EnterDeath();
    return;
  }
  // Letting go uses loseRadius, noticing uses sensorRadius: with 22 and 11, a hero 15 m away stays
  // chased but would not be picked up anew, so the target does not flicker at the edge.
  if (target && (!Alive(target.get()) || FlatDistance(*target) > loseRadius)) target.Reset();
  if (target) return;
  Transform* hero = sensed_.get();
  // The trigger only supplies a candidate; without one the tagged hero is tried, and either must
  // still pass Notices.
  if (!hero)
    if (GameObject* p = world().FindWithTag("Player")) hero = p->transform();
  if (hero && Alive(hero) && Notices(*hero)) target = hero;
}

bool EnemyAI::Notices(const Transform& hero) const {
  const float d = FlatDistance(hero);
  if (d > sensorRadius) return false;
  if (d <= hearRadius) return true;
  Vector3 to = hero.position() - transform()->position();
  to.y = 0;
  Vector3 fwd = transform()->forward();
  fwd.y = 0;
  // The cone is split over both sides: 150 allows 75 degrees left or right of forward.
  if (Angle(fwd, to) > viewAngle / 2) return false;
  // Eye to chest: a wall or a crate between hides him.
  RaycastHit hit;
  const Vector3 eye = transform()->position() + Vector3(0, 1.6f, 0);
  if (!Physics::Linecast(eye, hero.position() + Vector3(0, 1.2f, 0), hit)) return true;
  // The line can strike the hero's own colliders or the enemy's; neither counts as cover.
  return hit.transform &&
         (hit.transform->IsChildOf(&hero) || hit.transform->IsChildOf(transform()));
}

void EnemyAI::EnterDeath() {
  state = EnemyState::Dead;
  hitPending_ = false;
  // The passes end here; the object goes when the destruction above comes due.
  SetEnabled(false);
  // SelectTarget can be called from outside on an enemy already dead; the death animation must not
  // start over.
  if (deathShown_) return;
  deathShown_ = true;
  if (anim_) {
    anim_->Stop();
    anim_->CrossFade(deathState, 0.1f);
  }
  for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(false);
}

void EnemyAI::Act() {
  if (!target) {
    state = EnemyState::Idle;
    if (agent_ && agent_->hasPath()) agent_->ResetPath();
    if (!hitPending_) PlayState(idleState, 0.25f);
    return;
  }
  if (FlatDistance(*target) <= attackRange) {
    state = EnemyState::Attack;
    if (agent_) {
      agent_->ResetPath();
      agent_->isStopped = true;
    }
    if (cooldownLeft_ <= 0 && !hitPending_) Swing();
    return;
  }
  state = EnemyState::Chase;
  if (agent_) {
    agent_->isStopped = false;
    agent_->speed = chaseSpeed;
    // Kept inside attackRange so the agent does not halt just out of reach: 1.6 gives 1.12 m.
    agent_->stoppingDistance = attackRange * 0.7f;
    agent_->SetDestination(target->position());
  } else {
    // Without an agent (a test stand-in) walk straight at the hero.
    Vector3 d = target->position() - transform()->position();
    d.y = 0;
    // One step stands for a whole interval: 3.2 m/s over 0.2 s is 0.64 m.
    transform()->Translate(Normalized(d) * chaseSpeed * thinkInterval, Space::World);
  }
  if (!hitPending_) PlayState(moveState, 0.2f);
}

void EnemyAI::Swing() {
  hitPending_ = true;
  hitLeft_ = attackWindup;
  // Counted from the start of the swing, so the wind-up is part of it: with 1.5 and 0.3, the next
  // swing can come 1.2 s after the hit.
  cooldownLeft_ = attackCooldown;
  if (anim_) {
    anim_->Stop();
    anim_->CrossFade(attackState, 0.05f);
  }
}

void EnemyAI::LandHit() {
  // Reach is checked again at the moment of impact, with some slack for a hero backing off: 1.6
  // gives 2.08 m.
  if (!target || !Alive(target.get()) || FlatDistance(*target) > attackRange * 1.3f) return;
  if (auto* pc = target->GetComponent<PlayerController>())
    pc->TakeDamageFrom(attackDamage, transform()->position());
}

void EnemyAI::TakeHit(float damage, GameObject* attacker) {
  if (dead()) return;
  currentHealth -= damage;
  if (attacker) {
    target = attacker->transform()->root();
    lastBlowFrom_ = target->position();
  } else {
    lastBlowFrom_ = transform()->position() + transform()->forward();
  }
  if (auto* fb = GetComponent<HitFeedback>()) {
    if (dead())
      fb->Killed(lastBlowFrom_);
    else
      fb->Hit(lastBlowFrom_);
  }
  // A blow taken during the wind-up does not interrupt the swing: its animation goes on and its
  // hit stays due.
  if (currentHealth > 0 && anim_ && !hitPending_) {
    anim_->Stop();
    anim_->CrossFade(hitState, 0.05f);
  }
}

void EnemyAI::Update() {
  const float dt = Time::deltaTime();
  cooldownLeft_ -= dt;
  if (hitPending_ && (hitLeft_ -= dt) <= 0) {
    hitPending_ = false;
    LandHit();
  }
  if (state == EnemyState::Attack && target) {
    Vector3 d = target->position() - transform()->position();
    d.y = 0;
    // A hero directly above or below leaves no direction to turn to.
    if (SqrMagnitude(d) > 1e-4f)
      transform()->SetRotation(RotateTowards(transform()->rotation(), LookRotation(d), 540 * dt));
  }
  thinkLeft_ -= dt;
  if (thinkLeft_ > 0) return;
  // Adding keeps the overshoot, so -0.05 becomes 0.15. After a long frame -0.5 becomes -0.3 and is
  // cut to 0, so missed passes are not made up in a burst.
  thinkLeft_ += thinkInterval;
  if (thinkLeft_ < 0) thinkLeft_ = 0;
  SelectTarget();
  if (isActiveAndEnabled() && state != EnemyState::Dead) Act();
}

void EnemyAI::OnDestroy() {
  // Going with the scene is not an end in the fight.
  if (reported_ || !LevelLink::ScenePlaying(world())) return;
  reported_ = true;
  LevelLink::ObjectiveDestroyed(*gameObject(), -1);
}

void EnemyAI::Describe(TypeInfo<EnemyAI>& t) {
  t.Field("currentHealth", &EnemyAI::currentHealth)
      .Field("maxHealth", &EnemyAI::maxHealth)
      .Field("sensorRadius", &EnemyAI::sensorRadius)
      .Field("viewAngle", &EnemyAI::viewAngle)
      .Field("hearRadius", &EnemyAI::hearRadius)
      .Field("loseRadius", &EnemyAI::loseRadius)
      .Field("attackRange", &EnemyAI::attackRange)
      .Field("attackDamage", &EnemyAI::attackDamage)
      .Field("attackCooldown", &EnemyAI::attackCooldown)
      .Field("attackWindup", &EnemyAI::attackWindup)
      .Field("chaseSpeed", &EnemyAI::chaseSpeed)
      .Field("thinkInterval", &EnemyAI::thinkInterval)
      .Field("target", &EnemyAI::target)
      .Field("state", &EnemyAI::state)
      .Field("attackState", &EnemyAI::attackState)
      .Field("moveState", &EnemyAI::moveState)
      .Field("idleState", &EnemyAI::idleState)
      .Field("hitState", &EnemyAI::hitState)
      .Field("deathState", &EnemyAI::deathState)
      .Method("SelectTarget", &EnemyAI::SelectTarget)
      .Method("ApplyDamage", &EnemyAI::ApplyDamage);
}

}  // namespace sw::kits
