// The enemy jet's flight model, on a jet with a rigid body. Once per physics step it either
// flies the scripted straight run (`Sangsung`: translated along its nose at a fixed speed with
// the body asleep, as off the carrier deck and while climbing away from the ground) or flies
// the body toward a smoothed target point: the nose turns toward the point while an extra
// pitch and roll bank it into the turn, and the velocity eases toward the nose direction at
// cruise plus boost speed. The pilot (AIController) writes the target point, the gains and the
// flags; the take-off script switches this component on.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw {
class Rigidbody;
}  // namespace sw

namespace sw::game {

class DamageManager;
class WeaponController;

class FlightSystem : public Behaviour {
 public:
  static constexpr float kStraightSpeed = 40;  // [m/s] of the scripted straight run
  static constexpr float kVelocityEase = 10;   // [1/s] velocity toward the desired one

  float Speed = 50;                     // [m/s] cruise part of the flight speed
  float SpeedMax = 1000;                // [m/s] the boost part approaches this while speeding up
  float RotationSpeed = 0.2f;           // [1/s] fraction of the turn toward the target point
  float DampingTarget = 10;             // [1/s] rate the smoothed point follows PositionTarget
  bool Sangsung = false;                // straight run by translation, body asleep
  bool FollowTarget = false;            // steer toward the point; otherwise the velocity dies away
  Vector3 PositionTarget{0, 0, 0};      // [m] where the pilot wants to go
  Ref<DamageManager> DamageManage;      // its hit points, found at start
  Ref<WeaponController> WeaponControl;  // the jet's weapons, found at start
  float rely = 1;                       // [deg] extra pitch per step toward a point above or below
  float relx = 10;                      // [deg] extra roll per step toward a point to the side

  // Called by the pilot in every frame it wants to close in: the boost grows toward SpeedMax.
  void SpeedUp();

  float moveSpeed() const { return MoveSpeed; }

  void Start() override;
  void FixedUpdate() override;
  static void Describe(TypeInfo<FlightSystem>& t);

 private:
  float MoveSpeed = 100;            // [m/s] boost part, relaxing toward Speed
  Vector3 positionTarget{0, 0, 0};  // [m] smoothed PositionTarget
  Quaternion mainRot{1, 0, 0, 0};   // last look rotation toward positionTarget
  Ref<Transform> myTransform;
  Ref<Rigidbody> myRigidbody;
};

}  // namespace sw::game
