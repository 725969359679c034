// The character kit's orbit camera: follows the hero from behind and above, turns with the look
// axes ("Mouse X", "Mouse Y"), pulls in when a wall or an enemy is in the way (keeping a ball
// round the eye clear, so the view never cuts into geometry) and eases back out after, and
// while a target is locked swings round to look past the hero's shoulder at it, so that both
// are in view. A lock on an enemy that has died or fallen far behind lets go by itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw::kits {

class TouchController;

class ThirdPersonCamera : public Behaviour {
 public:
  Ref<Transform> target;               // followed; the object tagged "Player" when unset
  Ref<TouchController> touchCtrl;      // source of the look axes; the scene's one when unset
  float distance = 6.5f;               // [m] from the pivot
  float pivotHeight = 1.6f;            // [m] above the target's feet
  float yaw = 0;                       // [deg] bearing of the view, 0 looks along +z
  float pitch = 18;                    // [deg] down from level
  float minPitch = -5, maxPitch = 65;  // [deg]
  float lookDegrees = 5;               // [deg] per unit of look axis in a frame
  float followSharpness = 10;          // [1/s] how fast the camera catches up
  float lockTurnSpeed = 180;           // [deg/s] swing toward a locked target
  float lockSideAngle = 50;            // [deg] the view looks this far beside the hero's line to it
  float lockFocus = 0.5f;              // [0, 1] share of the way to the target the view centres on
  float lockRange = 12;                // [m] a locked target farther away than this lets go
  Ref<Transform> lockTarget;
  float collisionRadius = 0.35f;  // [m] kept clear around the eye: the near plane's corners
  float minDistance = 0.5f;       // [m] from the pivot, however crowded
  float closeDistance = 2.5f;     // [m] pulled in closer than this, the camera rises instead
  float returnSharpness = 4;      // [1/s] how fast the camera eases back out

  void SetTargetLock(Transform* t) { lockTarget = t; }
  void ClearTargetLock() { lockTarget.Reset(); }
  bool hasTargetLock() const { return lockTarget != nullptr; }
  // Puts the camera at its place behind the target at once (spawns, respawns).
  void Snap();
  // A short shake of amplitude [m] that dies out over duration [s] of game time; a stronger
  // shake replaces a weaker one still running.
  void Shake(float amplitude, float duration);
  bool shaking() const { return shakeLeft_ > 0; }
  // [m] from the pivot to the eye this frame (short of distance when something is in the way).
  float reach() const { return reach_; }
  float lift() const { return lift_; }  // [deg] added to the pitch to see over it

  void Start() override;
  void LateUpdate() override;
  static void Describe(TypeInfo<ThirdPersonCamera>& t);

 private:
  bool Resolve();
  Vector3 Desired(const Vector3& pivot) const;
  // Unit vector from the pivot to the eye, the view raised by lift [deg].
  Vector3 Back(float lift) const;
  // How far from the pivot along dir the eye may sit, at most len.
  float FreeDistance(const Vector3& dir, float len);
  bool Ignored(const Transform* t) const;  // the hero's own colliders
  Vector3 pivot_{0, 0, 0};
  bool placed_ = false;
  std::vector<RaycastHit> hits_;
  std::vector<Collider*> overlap_;
  float reach_ = 0;  // [m]; 0 until the first frame
  float lift_ = 0;   // [deg] the view is raised to see over what stands close behind the hero
  float shakeLeft_ = 0, shakeTime_ = 0, shakeAmplitude_ = 0;  // [s], [s], [m]
};

}  // namespace sw::kits
