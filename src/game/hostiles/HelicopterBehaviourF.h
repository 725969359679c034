// The attack helicopter: hunts its target (the object named "Player" unless the scene sets one)
// in a cycle of attack runs - close in while firing, overfly, fly on, turn on the spot until the
// target is ahead, attack again - and swerves away from walls and ground it sees ahead or below.
// It keeps clear of the target's altitude and never climbs above 130 m. It moves by writing its
// own pose, and fires only through the ShootGuideMissile on the same object, whose `shootable`
// flag it writes every frame. A patrol helicopter (HelicopterBehaviour) switches it on.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw::game {

class ShootGuideMissile;

class HelicopterBehaviourF : public Behaviour {
 public:
  enum class HeliState : int32_t { Attack = 0, Idle = 1, Turn = 2, Avoid = 3 };

  static constexpr float kCeiling = 130;         // [m] above this it sinks
  static constexpr float kAttackBand = 10;       // [m] altitude kept from the target in Attack
  static constexpr float kCruiseBand = 20;       // [m] the same in Idle and Turn
  static constexpr float kProbeAhead = 30;       // [m] forward obstacle ray
  static constexpr float kProbeDownAttack = 20;  // [m] downward ray in Attack
  static constexpr float kProbeDown = 25;        // [m] downward ray in the other states
  static constexpr float kProbeSide = 40;        // [m] rightward ray while avoiding
  static constexpr float kPassDistance = 15;    // [m] closer than this across the ground: overflown
  static constexpr float kPassAngle = 60;       // [deg] target farther off the nose: passed
  static constexpr float kAimedAngle = 20;      // [deg] a turn ends this close to the nose
  static constexpr float kTurnRate = 80;        // [deg/s] yaw while turning
  static constexpr float kAvoidTurnRate = 10;   // [deg/s] yaw while blocked ahead
  static constexpr float kAvoidClimb = 5;       // [m/s] climb while ground is below
  static constexpr float kAvoidGroundHold = 3;  // [s] added to the avoid time by ground below

  Ref<Transform> Target;
  float moveSpeed = 10;       // [m/s]
  float angularSpeed = 0.3f;  // [1/s] steering fraction in Attack
  float turnTime = 4;         // [s] Avoid lasts this long after the last obstacle
  float idleTime = 10;        // [s] longest straight flight after an attack run
  float UDSpeed = 3;          // [m/s] altitude keeping and ceiling descent
  float maxDistance = 400;    // [m] straight flight ends this far from the target
  int detectLayers = ~0;      // layers the obstacle rays see (bit per layer)
  HeliState heliState = HeliState::Attack;

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<HelicopterBehaviourF>& t);

 private:
  enum class Probe { Clear, Projectile, Obstacle };

  void KeepAltitude(float band, float dt);
  // The forward ray, then the downward one; an obstacle switches to Avoid.
  Probe ProbeObstacles(float down);
  void StepAttack(float dt, float now);
  void StepIdle(float dt, float now);
  void StepTurn(float dt);
  void StepAvoid(float dt, float now);
  void SetShootable(bool on);
  void FlyForward(float dt);

  Vector3 deltaPos{0, 0, 0};   // target minus own position
  Vector3 deltaPos1{0, 0, 0};  // the same across the ground
  float distY = 0;             // [m] distance across the ground (not a height)
  float angle = 0;             // [deg] from the nose to the target across the ground, [0, 180]
  float initTurnTime = 0;      // [s] game time of the last obstacle while avoiding
  float initIdleTime = 0;      // [s] game time an attack run ended
  Ref<Transform> myTransform;
  Ref<ShootGuideMissile> sgm;
  RaycastHit hit;   // forward and downward rays
  RaycastHit hit1;  // rightward ray
};

}  // namespace sw::game

namespace sw {
template <>
inline const std::vector<EnumName>* EnumNamesOf<game::HelicopterBehaviourF::HeliState>() {
  static const std::vector<EnumName> names{{"Attack", 0}, {"Idle", 1}, {"Turn", 2}, {"Avoid", 3}};
  return &names;
}
}  // namespace sw
