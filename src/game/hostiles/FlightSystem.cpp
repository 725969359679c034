/*
 * Moves the jet in the physics step from values that others write between steps. In steered flight
 * the requested point is smoothed first, the nose then turns toward the smoothed point, and the
 * velocity last follows the new nose, so each stage lags the one before. SpeedUp raises the boost
 * once per call while every steered step lets it sink again, so closing speed lasts only while the
 * calls keep coming.
 */
#include "game/hostiles/FlightSystem.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/damage/DamageManager.h"
#include "game/hostiles/WeaponController.h"

namespace sw::game {

void FlightSystem::Start() {
  DamageManage = GetComponent<DamageManager>();
  WeaponControl = GetComponent<WeaponController>();
  myRigidbody = GetComponent<Rigidbody>();
  myTransform = transform();
}

void FlightSystem::SpeedUp() {
  // At a 0.02 s frame the fraction is 0.2, so a boost of 100 grows to 280 in one call.
  MoveSpeed = Lerp(MoveSpeed, SpeedMax, Time::deltaTime() * 10);
}

void FlightSystem::FixedUpdate() {
  const float step = Time::fixedDeltaTime();
  Transform* t = transform();
  Rigidbody* rb = myRigidbody.get();
  if (Sangsung) {
    if (rb) rb->Sleep();
    t->Translate(t->forward() * (kStraightSpeed * step), Space::World);
    // Returning here leaves the boost and the smoothed point as they were, so steering resumes
    // from those old values.
    return;
  }
  if (!rb) return;
  rb->WakeUp();

  Vector3 desired{0, 0, 0};
  if (FollowTarget) {
    positionTarget = Lerp(positionTarget, PositionTarget, step * DampingTarget);
    // Normalized, so the banking depends on the point's direction and not on its distance.
    const Vector3 rel = Normalized(t->InverseTransformPoint(positionTarget));
    mainRot = LookRotation(positionTarget - t->position());
    Quaternion rot = Nlerp(t->rotation(), mainRot, step * RotationSpeed);
    // Bank into the turn: pitch toward a point above or below, roll toward one to the side.
    rot = rot * Euler(-rel.y * rely, 0, -rel.x * relx);
    t->SetRotation(rot);
    desired = (rot * vec::forward) * (Speed + MoveSpeed);
  }
  rb->SetVelocity(Lerp(rb->velocity(), desired, step * kVelocityEase));
  // Settles at Speed, not zero: with Speed 50 the unboosted jet heads for 50 + 50 = 100 m/s.
  MoveSpeed = Lerp(MoveSpeed, Speed, step);
}

void FlightSystem::Describe(TypeInfo<FlightSystem>& t) {
  t.Field("Speed", &FlightSystem::Speed)
      .Field("SpeedMax", &FlightSystem::SpeedMax)
      .Field("MoveSpeed", &FlightSystem::MoveSpeed)
      .Field("RotationSpeed", &FlightSystem::RotationSpeed)
      .Field("DampingTarget", &FlightSystem::DampingTarget)
      .Field("Sangsung", &FlightSystem::Sangsung)
      .Field("FollowTarget", &FlightSystem::FollowTarget)
      .Field("PositionTarget", &FlightSystem::PositionTarget)
      .Field("DamageManage", &FlightSystem::DamageManage)
      .Field("WeaponControl", &FlightSystem::WeaponControl)
      .Field("positionTarget", &FlightSystem::positionTarget)
      .Field("rely", &FlightSystem::rely)
      .Field("relx", &FlightSystem::relx)
      .Method("SpeedUp", &FlightSystem::SpeedUp);
}

}  // namespace sw::game
