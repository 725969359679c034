/*
 * Runs the jet's pilot as a state machine: each frame Update turns a distant jet toward the
 * player, probes the air ahead, settles pending climb and toggle requests, then runs the handler
 * of the current state. The handlers steer by writing the target point, gains and flags of
 * FlightSystem; FlyUP also sets the jet's pitch and roll itself. The states share one timer,
 * timestatetemp, and one leash point, battleposition, which Update refreshes before a handler
 * reads it.
 */
#include "game/hostiles/AIController.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/aircraft/WeaponLauncher.h"
#include "game/flow/GameSettings.h"
#include "game/hostiles/FlightSystem.h"
#include "game/hostiles/WeaponController.h"

namespace sw::game {

namespace {

bool NamedPlayer(const RaycastHit& hit) {
  // The player's jet may carry its collider on a part below the object named "Player".
  for (const Transform* t = hit.transform; t; t = t->parent())
    if (t->gameObject()->name() == "Player") return true;
  return false;
}

}  // namespace

// The player is looked up just once, here. If none is found, Patrol hands over to TurnPosition
// instead of locking on.
void AIController::Start() {
  timetolockcount = Time::time();
  flight = GetComponent<FlightSystem>();
  timestatetemp = 0;
  GameObject* p = world().Find("Player");
  player = p ? p->transform() : nullptr;
  myTransform = transform();
}

void AIController::WatchAhead() {
  Transform* me = transform();
  const Vector3 at = me->position();
  const Vector3 nose = me->forward();
  RaycastHit hit;
  // With nothing hit, world height alone decides: at y = 50 a climb is requested, at y = 60 it is
  // not.
  if (!Physics::Raycast(at, nose, hit, kWatchDistance)) {
    if (at.y < kLowHeight) Urofalg = true;
    return;
  }
  // Shots flying past are no reason to climb away.
  if (!hit.gameObject->CompareTag("missile") && !hit.gameObject->CompareTag("bullet"))
    Urofalg = true;
  // The nearest hit of the long ray is the one a nose-length ray would meet: one cast serves both.
  if (hit.distance < kNoseDistance && !NamedPlayer(hit))
    if (FlightSystem* f = flight.get()) f->Sangsung = false;
}

void AIController::Update() {
  Transform* me = transform();
  // This applies in every state and comes before WatchAhead, so the ray runs along the new nose.
  // FlyUP keeps the yaw set here and replaces only pitch and roll.
  if (Transform* p = player.get(); p && Distance(me->position(), p->position()) > kSnapDistance)
    me->SetRotation(LookRotation(p->position() - me->position(), vec::up));

  WatchAhead();
  FlightSystem* f = flight.get();
  // A climb request overrides whichever state was running. Pitch and roll start from the present
  // attitude, so the climb begins without a jump.
  if (Urofalg) {
    Urofalg = false;
    AIstate = AIState::FlyUP;
    const Vector3 e = me->eulerAngles();
    SangValuex = e.x;
    SangValuez = e.z;
    if (f) f->Sangsung = true;
    Sang360 = false;
  }
  if (attakingflag) {
    if (AIstate == AIState::Attacking) {
      AIstate = AIState::Patrol;
      // Patrol locks on only while Target is empty, so filling it here keeps that lock-on from
      // sending the jet straight back to Attacking.
      if (Transform* p = player.get()) Target = p->gameObject();
    } else {
      AIstate = AIState::Attacking;
      if (f) f->SpeedUp();
    }
    attakingflag = false;
  }
  // The state handlers dereference flight unchecked and rely on this return.
  if (!f) return;

  TargetBehaviorCal();
  // Without a centre the leash is measured from the jet's own position, so the distance is 0 and
  // HoldNearCentre does not turn it back.
  battleposition = CenterOfBattle ? CenterOfBattle->position() : me->position();
  switch (AIstate) {
    case AIState::Idle:
      if (Distance(f->PositionTarget, me->position()) <= FlyDistance) {
        AIstate = AIState::Patrol;
        timestatetemp = Time::time();
      }
      break;
    case AIState::Patrol:
      Patrol();
      break;
    case AIState::Attacking:
      Attacking();
      break;
    case AIState::TurnPosition:
      TurnPosition();
      break;
    case AIState::FlyUP:
      FlyUP();
      break;
  }
}

void AIController::TargetBehaviorCal() {
  const GameObject* t = Target.get();
  if (!t) return;
  const Vector3 p = t->transform()->position();
  // The comparison is per frame, not per second: a height change from 100 to 100.6 reads as
  // Flying, one to 100.4 as Moving. With no target the last result stands.
  if (p == targetpositionTemp) {
    targetHavior = TargetBehavior::Static;
  } else {
    targetHavior = std::abs(p.y - targetpositionTemp.y) > kFlyingHeightStep
                       ? TargetBehavior::Flying
                       : TargetBehavior::Moving;
  }
  targetpositionTemp = p;
}

void AIController::Patrol() {
  Transform* p = player.get();
  if (!p) {
    AIstate = AIState::TurnPosition;
    return;
  }
  FlightSystem& f = *flight;
  const float now = Time::time();
  // The delay counts from Start, not from the loss of a target. After it, a draw in 0..99 succeeds
  // 69 times in 100, so lock-on usually follows within a few frames.
  if (now > timetolockcount + TimeToLock && !Target && RandomRange(0, 100) >= 31) {
    Target = p->gameObject();
    f.FollowTarget = true;
    AIstate = AIState::Attacking;
    timestatetemp = now;
    const WeaponController* w = f.WeaponControl.get();
    WeaponSelected = RandomRange(0, w ? static_cast<int>(w->WeaponLists.size()) : 0);
  }
  // This runs even without a lock, and after the state change above, so a close player ahead can
  // turn a fresh Attacking into TurnPosition.
  shootTarget(p->position());
}

void AIController::Attacking() {
  FlightSystem& f = *flight;
  if (const GameObject* t = Target.get()) {
    f.relx = 0.3f;
    f.rely = 0.3f;
    f.RotationSpeed = 1;
    f.PositionTarget = t->transform()->position();
    shootTarget(f.PositionTarget);
  } else {
    AIstate = AIState::Patrol;
    timestatetemp = Time::time();
  }
  // Checked last, so the return to the centre wins over a break-away that shootTarget has just
  // begun.
  HoldNearCentre();
}

void AIController::TurnPosition() {
  FlightSystem& f = *flight;
  f.relx = 0.5f;
  f.rely = 0.5f;
  f.RotationSpeed = 0.2f;
  const float now = Time::time();
  // At aggression 1 the limit is 25 to 29 s, at 2 it is 12.5 to 14.5 s. It is redrawn every frame,
  // so the first low draw ends the wander, usually soon after the minimum.
  const float wander =
      (TurnTime + static_cast<float>(RandomRange(0, 5))) / GameSettings::enemyAggression();
  if (now > timestatetemp + wander) {
    timestatetemp = now;
    AIstate = AIState::Attacking;
  }
  // Against a ground target the wander stays level.
  if (targetHavior == TargetBehavior::Static) directionTurn.y = 0;
  // The point advances from its own last place, by one metre along the nose plus the drift, each
  // frame.
  f.PositionTarget = f.PositionTarget + transform()->forward() + directionTurn;
  HoldNearCentre();
}

void AIController::FlyUP() {
  FlightSystem& f = *flight;
  Transform* me = transform();
  const float dt = Time::deltaTime();
  SangValuez = Lerp(SangValuez, 0, dt * 0.5f);
  // Nose-up attitudes read above 270: a diving jet levels out first, then pulls up to 340.
  float p = SangValuex;
  // A pitch of 30 eases to 28.8 in a 0.02 s frame. Below 0.3 it is rewritten as 359.9, nearly the
  // same attitude, so the blend to 340 runs down through 350 and not up through 180.
  if (p > 0 && p < 90 && !Sang360) {
    p = Lerp(p, 0, 2 * dt);
    if (p > 0 && p < 0.3f) {
      Sang360 = true;
      p = 359.9f;
    }
  } else if (p > 300 && p <= 360) {
    Sang360 = true;
  }
  if (Sang360) p = Lerp(p, kClimbPitch, dt);
  SangValuex = p;
  me->SetEulerAngles({SangValuex, me->eulerAngles().y, SangValuez});
  // Height is the climb's own way out. The timer is not restarted, so the wander that follows
  // counts from its last setting.
  if (me->position().y > kClimbedHeight) {
    AIstate = AIState::TurnPosition;
    f.relx = 1;
    f.rely = 1;
    f.RotationSpeed = 1;
    f.Sangsung = false;
  }
}

bool AIController::shootTarget(const Vector3& targetPos) {
  FlightSystem* f = flight.get();
  if (!f) return true;
  const Vector3 at = transform()->position();
  dot = Dot(Normalized(targetPos - at), transform()->forward());
  const float dist = Distance(at, targetPos);
  if (dist > DistanceAttack) {
    f->SpeedUp();
    return true;
  }
  // The default 0.5 allows 60 degrees off the nose. A target outside the cone draws no shot and no
  // break-away, however close it is.
  if (dot < AttackDirection) return true;
  // With AttackRate at 80, the draws 81 to 99 fire: 19 frames in 100. Raising the value makes
  // shots rarer.
  if (RandomRange(0, 100) > AttackRate)
    if (WeaponController* w = f->WeaponControl.get()) {
      AimWeapon(*w, targetPos);
      w->LaunchWeapon(WeaponSelected);
    }
  if (dist < DistanceAttack / 3) turnPosition();
  return true;
}

// The gun swings a little off the nose toward the target, as a pilot's sight would lead it;
// a harder difficulty swings it farther. Beyond that it fires along the nose.
void AIController::AimWeapon(WeaponController& w, const Vector3& targetPos) {
  if (WeaponSelected < 0 || WeaponSelected >= static_cast<int>(w.WeaponLists.size())) return;
  WeaponLauncher* gun = w.WeaponLists[static_cast<size_t>(WeaponSelected)].get();
  if (!gun) return;
  Transform* t = gun->transform();
  const Vector3 to = targetPos - t->position();
  if (SqrMagnitude(to) < 1) return;
  const Quaternion nose = transform()->rotation();
  // The swing is measured from the nose, not from the gun's last rotation, so it does not build up
  // over shots. Accuracy 1 allows 8 degrees, 1.5 allows 12.
  const float gimbal = kGunGimbal * GameSettings::enemyAccuracy();
  t->SetRotation(RotateTowards(nose, LookRotation(to, transform()->up()), gimbal));
}

void AIController::turnPosition() {
  const float a = static_cast<float>(RandomRange(-2, 1));
  const float b = static_cast<float>(RandomRange(-2, 2));
  const float c = static_cast<float>(RandomRange(-2, 1));
  // The upper bounds are not drawn, so x and z fall in -1.8 to 0.2 and y in -1.8 to 1.2. The
  // offset keeps each component from being zero.
  directionTurn = Vector3(a + 0.2f, b + 0.2f, c + 0.2f);
  AIstate = AIState::TurnPosition;
  timestatetemp = Time::time();
}

void AIController::HoldNearCentre() {
  if (Distance(battleposition, transform()->position()) > FlyDistance) gotoCenter();
}

void AIController::gotoCenter() {
  if (FlightSystem* f = flight.get()) f->PositionTarget = battleposition;
  // Dropping the target means the jet must lock on afresh in Patrol once Idle ends.
  Target.Reset();
  timestatetemp = Time::time();
  AIstate = AIState::Idle;
}

void AIController::Describe(TypeInfo<AIController>& t) {
  // The references and start time that Start fills in (flight, player, timetolockcount) are not
  // listed here.
  t.Field("attakingflag", &AIController::attakingflag)
      .Field("Target", &AIController::Target)
      .Field("TimeToLock", &AIController::TimeToLock)
      .Field("AttackDirection", &AIController::AttackDirection)
      .Field("DistanceAttack", &AIController::DistanceAttack)
      .Field("FlyDistance", &AIController::FlyDistance)
      .Field("AIstate", &AIController::AIstate)
      .Field("WeaponSelected", &AIController::WeaponSelected)
      .Field("AttackRate", &AIController::AttackRate)
      .Field("TurnTime", &AIController::TurnTime)
      .Field("CenterOfBattle", &AIController::CenterOfBattle)
      .Field("timestatetemp", &AIController::timestatetemp)
      .Field("directionTurn", &AIController::directionTurn)
      .Field("targetHavior", &AIController::targetHavior)
      .Field("SangValuex", &AIController::SangValuex)
      .Field("SangValuez", &AIController::SangValuez)
      .Field("dot", &AIController::dot)
      .Method("TargetBehaviorCal", &AIController::TargetBehaviorCal)
      .Method("turnPosition", &AIController::turnPosition)
      .Method("gotoCenter", &AIController::gotoCenter);
}

}  // namespace sw::game
