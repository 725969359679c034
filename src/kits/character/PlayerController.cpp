/*
 * Turns stick, key and button input into hero movement, jumps and melee blows, and carries the
 * hero from lost health to death. FixedUpdate checks health, probes the ground and sets velocity
 * and facing, while Update runs the timers, reads buttons and picks poses. They meet in shared
 * fields: a jump asked for in Update waits in jumpWanted_ for the next fixed step, and the
 * moveSpeed_ set there picks the pose. The attack timer holds back walking, turning, jumping and
 * locomotion poses until it runs out, while a coroutine lands the blow partway through.
 */
#include "kits/character/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "kits/character/CharacterHUD.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/HitFeedback.h"
#include "kits/character/KitGameController.h"
#include "kits/character/LevelLink.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/touch/TouchController.h"

namespace sw::kits {

// One value shared by all instances; each Awake overwrites it with the controller of its own
// world.
Ref<Component> PlayerController::levelManager;

void PlayerController::Awake() {
  levelManager = LevelLink::Controller(world());
  rb_ = GetComponent<Rigidbody>();
  anim_ = GetComponent<Animation>();
}

void PlayerController::Start() {
  // A hero cloned while the scene is still being built may wake before the controller object.
  if (!levelManager) levelManager = LevelLink::Controller(world());
  if (!touchCtrl) touchCtrl = world().FindObjectOfType<TouchController>();
  if (!cameraRig) cameraRig = world().FindObjectOfType<ThirdPersonCamera>();
  // Components listed after this one on the hero were not there yet when it woke.
  if (!rb_) rb_ = GetComponent<Rigidbody>();
  if (!anim_) anim_ = GetComponent<Animation>();
  if (!display) display = GetComponent<CharacterHUD>();
  // Caps the top end only: 120 of 100 starts as 100, while zero or less stays and leads to death
  // in the first FixedUpdate.
  currentHealth = std::min(currentHealth, maxHealth);
}

// A touch controller, once found, is the sole source of the stick; the axes are not merged as the
// buttons in Update are.
Vector2 PlayerController::ReadMove() {
  if (touchCtrl) return {touchCtrl->GetAxis("Horizontal"), touchCtrl->GetAxis("Vertical")};
  return {Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
}

// The ray starts 0.3 m above the feet, so ground they have sunk into slightly is still met, and by
// default ends 0.25 m below them. It gathers all hits because the hero's own colliders may come
// first and must be skipped. Without physics the hero counts as standing.
bool PlayerController::ProbeGround() {
  if (!world().FindSubsystem<PhysicsWorld>()) return true;
  const Vector3 from = transform()->position() + Vector3(0, 0.3f, 0);
  Physics::RaycastAll(from, vec::down, groundHits_, 0.3f + groundProbe);
  for (const RaycastHit& h : groundHits_) {
    if (!h.transform || h.transform == transform() || h.transform->IsChildOf(transform())) continue;
    return true;
  }
  return false;
}

void PlayerController::FixedUpdate() {
  // Comes first so that a hero whose health has run out stops in this same step.
  CheckHealth();
  const float dt = Time::deltaTime();
  if (isDead) {
    if (rb_) {
      Vector3 v = rb_->velocity();
      // The vertical speed is kept so that a hero killed in mid-air still falls.
      rb_->SetVelocity({0, v.y, 0});
    }
    return;
  }
  grounded_ = ProbeGround();

  Vector2 in = ReadMove();
  float mag = std::min(1.0f, glm::length(in));
  // Camera-relative: up on the stick walks away from the camera.
  Vector3 fwd = vec::forward, right = vec::right;
  const Transform* view = cameraRig ? cameraRig->transform() : nullptr;
  if (!view)
    if (Camera* cam = Camera::main()) view = cam->transform();
  if (view) {
    fwd = Normalized(ProjectOnPlane(view->forward(), vec::up));
    // A camera looking straight down leaves nothing of its forward on the ground; its up vector
    // then points to the top of the screen.
    if (SqrMagnitude(fwd) < 0.5f) fwd = Normalized(ProjectOnPlane(view->up(), vec::up));
    right = Cross(vec::up, fwd);
  }
  Vector3 dir = fwd * in.y + right * in.x;
  if (SqrMagnitude(dir) > 1e-6f) dir = Normalized(dir);
  const bool walkKey = Input::GetKey("left shift");
  // With the defaults, stick 0.4 walks at 2.2 * 0.4 / 0.8 = 1.1 m/s, 0.8 runs at 4.8 and full
  // stick at 6. Full stick with shift held stays at 2.2.
  if (mag >= runThreshold && !walkKey)
    moveSpeed_ = runSpeed * mag;
  else
    moveSpeed_ = walkSpeed * std::min(1.0f, mag / std::max(0.01f, runThreshold));
  if (sprinting()) moveSpeed_ *= sprintSpeed;
  if (attacking()) moveSpeed_ = 0;

  if (rb_) {
    // Only x and z are replaced; y carries gravity and any jump under way.
    Vector3 v = rb_->velocity();
    v.x = dir.x * moveSpeed_;
    v.z = dir.z * moveSpeed_;
    if (jumpWanted_ && grounded_) {
      v.y = jumpSpeed;
      grounded_ = false;
      if (anim_) anim_->CrossFade(jumpState, 0.1f);
    }
    rb_->SetVelocity(v);
  } else {
    transform()->Translate(dir * moveSpeed_ * dt, Space::World);
  }
  // Dropped whether used or not, so a press in mid-air does not turn into a jump on landing.
  jumpWanted_ = false;
  if (mag > 0.05f && !attacking()) {
    const Quaternion want = LookRotation(dir);
    const Quaternion now = RotateTowards(transform()->rotation(), want, turnSpeed * dt);
    if (rb_)
      rb_->SetRotation(now);
    else
      transform()->SetRotation(now);
  }
}

void PlayerController::Update() {
  if (isDead) return;
  // Counted down before the buttons are read, so a new attack can start in the very frame the last
  // one ends. Of punch and kick pressed together the punch wins, because Attack refuses while one
  // is running.
  attackLeft_ = std::max(0.0f, attackLeft_ - Time::deltaTime());
  // The touch controls' own buttons may carry keys of their own; the named buttons add the
  // keyboard and the gamepad.
  auto pressed = [&](const char* name) {
    return (touchCtrl && touchCtrl->GetButtonDown(name)) || Input::GetButtonDown(name);
  };
  if (pressed("Punch")) Punch();
  if (pressed("Kick")) Kick();
  if (pressed("Jump")) Jump();
  WatchSprint();
  if (!attacking()) PlayLocomotion();
}

// A sprint is not started by a call: seeing the sprint pose played by another component sets the
// timer. It must run before PlayLocomotion, which could otherwise replace that pose before it is
// noticed.
void PlayerController::WatchSprint() {
  if (sprinting()) {
    sprintLeft_ -= Time::deltaTime();
    if (sprinting()) return;
    sprintLeft_ = 0;
    // Stopped so that the check below does not take the leftover pose for a new sprint.
    if (anim_ && anim_->currentState() == sprintState) anim_->Stop();
    if (!sprintEndMessage.empty()) gameObject()->SendMessage(sprintEndMessage, {}, false);
    return;
  }
  if (anim_ && anim_->isPlaying() && anim_->currentState() == sprintState) sprintLeft_ = sprintTime;
}

void PlayerController::PlayLocomotion() {
  if (!anim_) return;
  const std::string& cur = anim_->currentState();
  const bool busy =
      anim_->isPlaying() && (cur == hitState || cur == jumpState || cur == throwState);
  // The jump pose gives way on landing. The falling test is needed because the probe still finds
  // ground just after take-off: at 6.5 m/s, a 0.02 s step lifts the feet only 0.13 m, within the
  // 0.25 m probe.
  if (busy && !(cur == jumpState && grounded_ && rb_ && rb_->velocity().y <= 0)) return;
  const std::string& want = sprinting() && moveSpeed_ > 0.1f ? sprintState
                            : moveSpeed_ > walkSpeed + 0.1f  ? runState
                            : moveSpeed_ > 0.1f              ? walkState
                                                             : idleState;
  if (cur != want || !anim_->isPlaying()) anim_->CrossFade(want, 0.15f);
}

void PlayerController::Punch() {
  Attack(punchState, punchTime, punchDamage);
}

void PlayerController::Kick() {
  Attack(kickState, kickTime, kickDamage);
}

void PlayerController::Jump() {
  if (!isDead && !attacking()) jumpWanted_ = true;
}

void PlayerController::Attack(const std::string& state, float duration, float damage) {
  if (isDead || attacking() || !isActiveAndEnabled()) return;
  attackLeft_ = duration;
  // Done before the blow is timed, since MeleeHit strikes along the hero's forward and FixedUpdate
  // does not turn him during an attack.
  FaceNearestEnemy();
  if (anim_) {
    anim_->Stop();  // a second punch starts the state again
    anim_->CrossFade(state, 0.06f);
  }
  // The default punch lands after 0.45 * 0.4 = 0.18 s, the kick after 0.24 s.
  StartCoroutine(MeleeHit(duration * 0.4f, damage));
}

void PlayerController::FaceNearestEnemy() {
  if (!world().FindSubsystem<PhysicsWorld>()) return;
  // Melee snaps toward the closest enemy within a step or two, as players expect on a phone.
  const Vector3 at = transform()->position();
  Physics::OverlapSphere(at + Vector3(0, 1, 0), meleeReach + autoAimRadius, overlap_, kAllLayers,
                         QueryTriggers::Ignore);
  float best = kInfinity;
  Vector3 dir{0, 0, 0};
  for (Collider* c : overlap_) {
    // Any foe still standing: the kit's brutes and the game's soldiers alike are tagged "Enemy"
    // at their root and show their blows through a HitFeedback.
    const Transform* root = c->transform()->root();
    if (!root->gameObject()->CompareTag("Enemy")) continue;
    if (const auto* enemy = root->GetComponent<EnemyAI>(); enemy && enemy->dead()) continue;
    if (const auto* fb = root->GetComponent<HitFeedback>(); fb && fb->killed()) continue;
    Vector3 d = root->position() - at;
    d.y = 0;
    const float dist = SqrMagnitude(d);
    // Distances are squared and flat. A root within 1 cm is passed over because it gives no
    // direction to face.
    if (dist < best && dist > 1e-4f) {
      best = dist;
      dir = d;
    }
  }
  if (best == kInfinity) return;
  const Quaternion face = LookRotation(dir);
  if (rb_)
    rb_->SetRotation(face);
  else
    transform()->SetRotation(face);
}

Routine PlayerController::MeleeHit(float delay, float damage) {
  co_await WaitForSeconds(delay);
  if (isDead || !world().FindSubsystem<PhysicsWorld>()) co_return;
  // Measured after the wait, from where the hero now stands. By default the sphere spans 0.2 to
  // 2.0 m ahead of him, 1 m up.
  const Vector3 centre =
      transform()->position() + transform()->forward() * meleeReach + Vector3(0, 1.0f, 0);
  Physics::OverlapSphere(centre, meleeRadius, overlap_, kAllLayers, QueryTriggers::Ignore);
  struck_.clear();
  for (Collider* c : overlap_) {
    EnemyAI* enemy = c->GetComponentInParent<EnemyAI>();
    // An enemy with several colliders shows up several times in the overlap; struck_ lets each
    // swing hurt it once.
    if (!enemy || enemy->dead() ||
        std::find(struck_.begin(), struck_.end(), enemy) != struck_.end())
      continue;
    struck_.push_back(enemy);
    enemy->TakeHit(damage, gameObject());
    if (cameraRig) cameraRig->SetTargetLock(enemy->transform());
  }
  if (cameraRig && !struck_.empty()) cameraRig->Shake(hitShake, hitShakeTime);
}

void PlayerController::TakeDamage(float amount) {
  // With no origin given, the blow is taken to come from 1 m in front of the hero.
  TakeDamageFrom(amount, transform()->position() + transform()->forward());
}

void PlayerController::TakeDamageFrom(float amount, const Vector3& from) {
  if (isDead) return;
  // Death is not run here: CheckHealth picks it up in the next FixedUpdate, as it does for health
  // lowered by writing the field directly.
  currentHealth -= amount;
  if (auto* fb = GetComponent<HitFeedback>()) {
    if (currentHealth > 0)
      fb->Hit(from);
    else
      fb->Killed(from);
  }
  // A hit during an attack costs health but leaves the attack pose running.
  if (anim_ && currentHealth > 0 && !attacking()) {
    anim_->Stop();
    anim_->CrossFade(hitState, 0.05f);
  }
}

void PlayerController::CheckHealth() {
  if (currentHealth > 0 || isDead) return;
  // The level hears of the loss before Die sets isDead, which then keeps this from running again.
  LevelLink::HeroDown(levelManager.get());
  Die();
}

void PlayerController::Die() {
  GameObject* root = transform()->root()->gameObject();
  root->SendMessage("DropRightWeapon", {}, false);
  root->SendMessage("DropLeftWeapon", {}, false);
  if (cameraRig) cameraRig->ClearTargetLock();
  isDead = true;
  if (display) display->ShowMessage("You are Dead!", 2.0f, 0.5f);
  // Cancels a blow still waiting in MeleeHit. The attack timer is cleared by hand because Update
  // no longer counts it down once the hero is dead.
  StopAllCoroutines();
  attackLeft_ = 0;
  if (anim_) {
    anim_->Stop();
    anim_->CrossFade(deathState, 0.1f);
  }
  if (KitGameController* gc = world().FindObjectOfType<KitGameController>()) gc->PlayerDied(*this);
}

// The strings are the names these members are registered under, separate from the C++ names, so
// renaming a member means deciding whether its string should change too.
void PlayerController::Describe(TypeInfo<PlayerController>& t) {
  t.Field("walkSpeed", &PlayerController::walkSpeed)
      .Field("runSpeed", &PlayerController::runSpeed)
      .Field("runThreshold", &PlayerController::runThreshold)
      .Field("turnSpeed", &PlayerController::turnSpeed)
      .Field("jumpSpeed", &PlayerController::jumpSpeed)
      .Field("groundProbe", &PlayerController::groundProbe)
      .Field("touchCtrl", &PlayerController::touchCtrl)
      .Field("cameraRig", &PlayerController::cameraRig)
      .Field("currentHealth", &PlayerController::currentHealth)
      .Field("maxHealth", &PlayerController::maxHealth)
      .Field("isDead", &PlayerController::isDead)
      .Field("display", &PlayerController::display)
      .Field("punchDamage", &PlayerController::punchDamage)
      .Field("kickDamage", &PlayerController::kickDamage)
      .Field("meleeReach", &PlayerController::meleeReach)
      .Field("meleeRadius", &PlayerController::meleeRadius)
      .Field("autoAimRadius", &PlayerController::autoAimRadius)
      .Field("punchTime", &PlayerController::punchTime)
      .Field("kickTime", &PlayerController::kickTime)
      .Field("hitShake", &PlayerController::hitShake)
      .Field("hitShakeTime", &PlayerController::hitShakeTime)
      .Field("punchState", &PlayerController::punchState)
      .Field("kickState", &PlayerController::kickState)
      .Field("idleState", &PlayerController::idleState)
      .Field("walkState", &PlayerController::walkState)
      .Field("runState", &PlayerController::runState)
      .Field("hitState", &PlayerController::hitState)
      .Field("deathState", &PlayerController::deathState)
      .Field("jumpState", &PlayerController::jumpState)
      .Field("throwState", &PlayerController::throwState)
      .Field("sprintState", &PlayerController::sprintState)
      .Field("sprintSpeed", &PlayerController::sprintSpeed)
      .Field("sprintTime", &PlayerController::sprintTime)
      .Field("sprintEndMessage", &PlayerController::sprintEndMessage)
      .Method("Punch", &PlayerController::Punch)
      .Method("Kick", &PlayerController::Kick)
      .Method("Jump", &PlayerController::Jump)
      .Method("TakeDamage", &PlayerController::TakeDamage)
      .Method("ApplyDamage", &PlayerController::ApplyDamage);
}

}  // namespace sw::kits
