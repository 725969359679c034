// The enemy jet's pilot, beside FlightSystem and WeaponController on the jet. Every frame it
// watches the air ahead (a climb away when the ground or an obstacle comes within 100 m, or the
// jet flies low with nothing ahead), then runs its state: patrol until it locks on to the
// player's jet ("Player"), attack it at full boost, fire inside the cone and in range, break
// away when close, wander for 25 to 29 s, and attack again. It only writes what the flight
// model reads in its next step. A shot-down jet is not one of the mission's objectives.
//
// Jets may be held near a battle centre: with CenterOfBattle set, a jet attacking or
// wandering farther than FlyDistance from it turns back (Idle) until it is within that
// distance again. Without it the jets roam freely.
#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/hostiles/AIState.h"
#include "game/hostiles/TargetBehavior.h"

namespace sw::game {

class FlightSystem;
class WeaponController;

class AIController : public Behaviour {
 public:
  static constexpr float kSnapDistance = 600;   // [m] farther than this: face the player at once
  static constexpr float kWatchDistance = 100;  // [m] ground and obstacle ray
  static constexpr float kNoseDistance = 3;     // [m] the straight run ends on touching this
  static constexpr float kLowHeight = 60;       // [m] below this with clear air: climb
  static constexpr float kClimbedHeight = 150;  // [m] the climb ends above this
  static constexpr float kClimbPitch = 340;     // [deg] Euler pitch of the climb (20 deg up)
  static constexpr float kFlyingHeightStep = 0.5f;  // [m] per frame: the target is flying
  static constexpr float kGunGimbal = 8;  // [deg] the gun leads the target this far off the nose

  bool attakingflag = false;     // toggles attacking and patrolling; consumed next frame
  Ref<GameObject> Target;        // current attack target
  float TimeToLock = 0;          // [s] after start before a patrolling jet may lock on
  float AttackDirection = 0.5f;  // firing cone: least dot of nose and aim direction
  float DistanceAttack = 300;    // [m] firing range; a third of it is the break-away distance
  float FlyDistance = 10000;     // [m] leash to the battle centre, and Idle's end
  AIState AIstate = AIState::Patrol;
  int32_t WeaponSelected = 0;  // launcher fired when attacking
  int32_t AttackRate = 80;     // a shot when a draw in 0..99 is above this
  // [s] the least a break-away lasts before the next attack (up to 4 s more, drawn each frame);
  // shorter with a harder difficulty.
  float TurnTime = 25;
  Ref<Transform> CenterOfBattle;  // where the jets are held (optional)

  // Fires at and closes in on targetPos, breaking away when close; always true.
  bool shootTarget(const Vector3& targetPos);
  // Whether the target stood, moved or changed height since the previous frame.
  void TargetBehaviorCal();
  // Break away: a random drift for the wander and TurnPosition.
  void turnPosition();
  // Head back to the battle centre, in Idle.
  void gotoCenter();

  const Vector3& drift() const { return directionTurn; }
  TargetBehavior targetBehaviour() const { return targetHavior; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<AIController>& t);

 private:
  void AimWeapon(WeaponController& w, const Vector3& targetPos);
  void WatchAhead();
  void Patrol();
  void Attacking();
  void TurnPosition();
  void FlyUP();
  void HoldNearCentre();

  float timestatetemp = 0;    // [s] game time the state's timer began
  float timetolockcount = 0;  // [s] game time of start
  Ref<FlightSystem> flight;
  bool Sang360 = false;            // the climb drives the nose up now
  bool Urofalg = false;            // climb requested this frame
  Vector3 directionTurn{0, 0, 0};  // [m per frame] drift of the wander point
  TargetBehavior targetHavior = TargetBehavior::Static;
  Vector3 targetpositionTemp{0, 0, 0};   // [m] the target's position last frame
  float SangValuex = 0, SangValuez = 0;  // [deg] pitch and roll driven in the climb
  Ref<Transform> player;
  Ref<Transform> myTransform;
  float dot = 0;                    // last aim dot of shootTarget
  Vector3 battleposition{0, 0, 0};  // [m] the centre this frame
};

}  // namespace sw::game
