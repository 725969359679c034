// The character kit's third-person hero controller: walks and runs the hero relative to the
// camera (keys, or the touch controls' stick), turns it toward where it goes, jumps, lets its
// Rigidbody's gravity pull it down, punches and kicks with the hero's animation states, and
// watches its health. When the health is used up it reports the loss to the level and then
// runs its own death: weapons dropped, camera lock cleared, "You are Dead!" on the display,
// and a respawn or a scene reload through the kit's game controller when there is one. Blows
// it takes show through a HitFeedback on the hero when there is one; blows it lands shake the
// camera a little. Poses that other components play on the hero are respected: a throw runs to
// its end, and a sprint (a power's speed run) carries the hero faster in the sprint pose for
// sprintTime, after which the hero is sent sprintEndMessage to end it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {
class Animation;
}  // namespace sw

namespace sw::kits {

class CharacterHUD;
class EnemyAI;
class ThirdPersonCamera;
class TouchController;

class PlayerController : public Behaviour {
 public:
  float walkSpeed = 2.2f;            // [m/s]
  float runSpeed = 6.0f;             // [m/s] at full stick
  float runThreshold = 0.8f;         // [0, 1] stick deflection from which the hero runs
  float turnSpeed = 720;             // [deg/s]
  float jumpSpeed = 6.5f;            // [m/s] upward at take-off
  float groundProbe = 0.25f;         // [m] below the feet that still counts as standing
  Ref<TouchController> touchCtrl;    // the scene's one when unset
  Ref<ThirdPersonCamera> cameraRig;  // the scene's one when unset
  float currentHealth = 100;
  float maxHealth = 100;
  // The level controller on "GameController", looked up when a controller is created.
  static Ref<Component> levelManager;
  bool isDead = false;
  Ref<CharacterHUD> display;  // the hero's own one when unset
  float punchDamage = 34;     // health taken from a kit enemy per punch
  float kickDamage = 50;
  float meleeReach = 1.1f;     // [m] ahead of the hero's centre
  float meleeRadius = 0.9f;    // [m]
  float autoAimRadius = 1.6f;  // [m] beyond the reach: an attack turns to an enemy this close
  float punchTime = 0.45f;     // [s] a punch lasts; the hit lands at 40 %
  float kickTime = 0.6f;       // [s]
  float hitShake = 0.07f;      // [m] the camera shakes this much when the hero's blow lands
  float hitShakeTime = 0.16f;  // [s]
  std::string punchState = "Punch", kickState = "Kick", idleState = "Idle", walkState = "Walk",
              runState = "Run", hitState = "GetHit", deathState = "die_knees", jumpState = "Jump";
  std::string throwState = "Throw";                  // played from outside; runs to its end
  std::string sprintState = "FastRun";               // played from outside; starts a sprint
  float sprintSpeed = 2.5f;                          // factor on the move speed while sprinting
  float sprintTime = 3;                              // [s] of game time
  std::string sprintEndMessage = "TimeScaleNormal";  // sent to the hero when a sprint ends

  bool sprinting() const { return sprintLeft_ > 0; }

  bool grounded() const { return grounded_; }
  bool attacking() const { return attackLeft_ > 0; }
  float moveSpeed() const { return moveSpeed_; }  // [m/s] asked for this step

  void Punch();
  void Kick();
  void Jump();
  // Health lost to a hit (enemy melee); plays the get-hit pose.
  void TakeDamage(float amount);
  // The same, from a blow struck at a point (the hit pushes the hero away from it).
  void TakeDamageFrom(float amount, const Vector3& from);
  void ApplyDamage(float amount) { TakeDamage(amount); }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  static void Describe(TypeInfo<PlayerController>& t);

 private:
  void CheckHealth();
  void Die();
  void Attack(const std::string& state, float duration, float damage);
  void FaceNearestEnemy();
  Routine MeleeHit(float delay, float damage);
  Vector2 ReadMove();
  bool ProbeGround();
  void PlayLocomotion();
  void WatchSprint();

  Rigidbody* rb_ = nullptr;
  Animation* anim_ = nullptr;
  bool grounded_ = false;
  bool jumpWanted_ = false;
  float attackLeft_ = 0;  // [s]
  float moveSpeed_ = 0;
  float sprintLeft_ = 0;  // [s]
  std::vector<Collider*> overlap_;
  std::vector<EnemyAI*> struck_;
  std::vector<RaycastHit> groundHits_;
};

}  // namespace sw::kits
