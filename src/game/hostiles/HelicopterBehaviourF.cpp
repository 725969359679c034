/*
 * Flies the attack as a state machine on the helicopter's own transform. Update first measures the
 * offset, ground distance and angle to the target, then runs one state step that reads them.
 * Attack leads to Idle, Idle to Turn and Turn back to Attack; an obstacle found by the rays in
 * these three leads to Avoid, which ends in Idle. A state change takes effect in the next frame,
 * because the running step returns or ends after setting it. Every step also writes the weapon's
 * firing flag, and only a clear attack step sets it true.
 */
#include "game/hostiles/HelicopterBehaviourF.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/hostiles/ShootGuideMissile.h"

namespace sw::game {

namespace {
// Projectiles crossing a ray only cost the helicopter that frame; they are never avoided.
bool IsShot(const RaycastHit& h) {
  // A hit without a game object counts as an obstacle, not as a shot.
  return h.gameObject &&
         (h.gameObject->CompareTag("bullet") || h.gameObject->CompareTag("missile"));
}
}  // namespace

void HelicopterBehaviourF::Start() {
  myTransform = transform();
  sgm = GetComponent<ShootGuideMissile>();
  if (!sgm) Log::Error(gameObject()->path() + ": HelicopterBehaviourF needs a ShootGuideMissile");
  if (!Target)
    if (GameObject* player = world().Find("Player")) Target = player->transform();
}

void HelicopterBehaviourF::SetShootable(bool on) {
  // Without the weapon component the helicopter still flies its states and just never fires.
  if (ShootGuideMissile* w = sgm.get()) w->shootable = on;
}

void HelicopterBehaviourF::FlyForward(float dt) {
  Transform* me = transform();
  me->Translate(Normalized(me->forward()) * dt * moveSpeed, Space::World);
}

void HelicopterBehaviourF::KeepAltitude(float band, float dt) {
  Transform* me = transform();
  // Moves away from the target's height, not toward it: 4 m above with a band of 10 climbs until
  // 10 m above. At exactly equal height neither branch runs. Target is used unchecked, so call
  // this only after Update has found it.
  const float h = me->position().y - Target->position().y;
  if (0 < h && h < band)
    me->Translate(me->up() * UDSpeed * dt, Space::World);
  else if (0 < -h && -h < band)
    me->Translate(-me->up() * UDSpeed * dt, Space::World);
}

HelicopterBehaviourF::Probe HelicopterBehaviourF::ProbeObstacles(float down) {
  const Transform* me = transform();
  const Vector3 p = me->position();
  // The downward ray is cast only when the forward one misses, so `hit` holds whichever struck
  // first in that order. A projectile ahead therefore hides the ground below for this frame.
  if (!Physics::Raycast(p, me->forward(), hit, kProbeAhead, detectLayers) &&
      !Physics::Raycast(p, vec::down, hit, down, detectLayers))
    return Probe::Clear;
  if (IsShot(hit)) return Probe::Projectile;
  heliState = HeliState::Avoid;
  return Probe::Obstacle;
}

void HelicopterBehaviourF::StepAttack(float dt, float now) {
  KeepAltitude(kAttackBand, dt);
  const Probe probe = ProbeObstacles(kProbeDownAttack);
  if (probe != Probe::Clear) {
    SetShootable(false);
    return;
  }
  // Either test ends the run: 12 m away across the ground, or 70 degrees off the nose at any
  // distance.
  if (distY < kPassDistance || angle > kPassAngle) {
    SetShootable(false);
    heliState = HeliState::Idle;
    initIdleTime = now;
    return;
  }
  Transform* me = transform();
  // The height was removed from this vector, so the look rotation is level and the nose does not
  // dip toward a lower target.
  deltaPos1 = Normalized(deltaPos1);
  me->SetRotation(Nlerp(me->rotation(), LookRotation(deltaPos1, vec::up), dt * angularSpeed));
  FlyForward(dt);
  SetShootable(true);
}

void HelicopterBehaviourF::StepIdle(float dt, float now) {
  KeepAltitude(kCruiseBand, dt);
  SetShootable(false);
  if (ProbeObstacles(kProbeDown) != Probe::Clear) return;
  // This distance includes height, unlike distY, which the attack run tests.
  if (Magnitude(deltaPos) > maxDistance || now - initIdleTime > idleTime) {
    heliState = HeliState::Turn;
    return;
  }
  FlyForward(dt);
}

void HelicopterBehaviourF::StepTurn(float dt) {
  KeepAltitude(kCruiseBand, dt);
  SetShootable(false);
  if (ProbeObstacles(kProbeDown) != Probe::Clear) return;
  // Always to the right, whichever side the target is on.
  if (angle > kAimedAngle)
    transform()->Rotate(vec::up, kTurnRate * dt, Space::Self);
  else
    heliState = HeliState::Attack;
}

void HelicopterBehaviourF::StepAvoid(float dt, float now) {
  SetShootable(false);
  Transform* me = transform();
  const Vector3 p = me->position();
  if (Physics::Raycast(p, me->forward(), hit, kProbeAhead, detectLayers)) {
    if (IsShot(hit)) return;
    heliState = HeliState::Avoid;
    // Restarted in every blocked frame, so turnTime counts from the last one.
    initTurnTime = now;
    // Turns toward the side whose ray hits, as the helicopter always has.
    const bool rightBlocked = Physics::Raycast(p, me->right(), hit1, kProbeSide, detectLayers);
    me->Rotate(vec::up, (rightBlocked ? kAvoidTurnRate : -kAvoidTurnRate) * dt, Space::Self);
    return;
  }
  if (Physics::Raycast(p, vec::down, hit, kProbeDown, detectLayers)) {
    if (IsShot(hit)) return;
    // Set 3 s into the future: with a turnTime of 4, Avoid ends 7 s after the ground was last
    // seen.
    initTurnTime = now + kAvoidGroundHold;
    me->Translate(Vector3(0, kAvoidClimb * dt, 0), Space::World);
    return;
  }
  if (now - initTurnTime > turnTime) {
    // initIdleTime still dates from the last attack run. If that ended at 20 s and Avoid ends at
    // 32 s, the 10 s idle limit has passed and Idle goes straight on to Turn.
    heliState = HeliState::Idle;
    return;
  }
  FlyForward(dt);
}

void HelicopterBehaviourF::Update() {
  Transform* target = Target.get();
  if (!target) return;
  Transform* me = transform();
  const float dt = Time::deltaTime();
  const float now = Time::time();
  const Vector3 p = me->position();
  const Vector3 t = target->position();
  deltaPos = t - p;
  deltaPos1 = Vector3(deltaPos.x, 0, deltaPos.z);
  distY = Distance(Vector3(p.x, 0, p.z), Vector3(t.x, 0, t.z));
  angle = sw::Angle(me->forward(), deltaPos1);

  // Added to the state's own movement: KeepAltitude climbing at the same UDSpeed cancels it out.
  if (p.y > kCeiling) me->Translate(-me->up() * UDSpeed * dt, Space::World);

  switch (heliState) {
    case HeliState::Attack:
      StepAttack(dt, now);
      break;
    case HeliState::Idle:
      StepIdle(dt, now);
      break;
    case HeliState::Turn:
      StepTurn(dt);
      break;
    case HeliState::Avoid:
      StepAvoid(dt, now);
      break;
  }
}

void HelicopterBehaviourF::Describe(TypeInfo<HelicopterBehaviourF>& t) {
  t.Field("Target", &HelicopterBehaviourF::Target)
      .Field("moveSpeed", &HelicopterBehaviourF::moveSpeed)
      .Field("angularSpeed", &HelicopterBehaviourF::angularSpeed)
      .Field("turnTime", &HelicopterBehaviourF::turnTime)
      .Field("idleTime", &HelicopterBehaviourF::idleTime)
      .Field("UDSpeed", &HelicopterBehaviourF::UDSpeed)
      .Field("maxDistance", &HelicopterBehaviourF::maxDistance)
      .Field("detectLayers", &HelicopterBehaviourF::detectLayers)
      .Field("heliState", &HelicopterBehaviourF::heliState);
}

}  // namespace sw::game
