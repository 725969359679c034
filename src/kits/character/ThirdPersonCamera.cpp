#include "kits/character/ThirdPersonCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "kits/character/EnemyAI.h"
#include "kits/touch/TouchController.h"

namespace sw::kits {

bool ThirdPersonCamera::Resolve() {
  if (!target) {
    if (GameObject* p = world().FindWithTag("Player")) {
      target = p->transform();
      placed_ = false;
    }
  }
  if (!touchCtrl) touchCtrl = world().FindObjectOfType<TouchController>();
  return target != nullptr;
}

void ThirdPersonCamera::Start() {
  if (Resolve()) {
    yaw = target->eulerAngles().y;
    Snap();
  }
}

Vector3 ThirdPersonCamera::Desired(const Vector3& pivot) const {
  return pivot + Back(0) * distance;
}

Vector3 ThirdPersonCamera::Back(float lift) const {
  return Euler(std::min(pitch + lift, 80.0f), yaw, 0) * -vec::forward;
}

void ThirdPersonCamera::Snap() {
  if (!target) return;
  pivot_ = target->position() + Vector3(0, pivotHeight, 0);
  transform()->SetPosition(Desired(pivot_));
  transform()->SetRotation(Euler(pitch, yaw, 0));
  placed_ = true;
  reach_ = 0;  // found afresh on the next frame
  lift_ = 0;
}

void ThirdPersonCamera::LateUpdate() {
  if (!Resolve()) return;
  const float dt = Time::deltaTime();
  if (touchCtrl) {
    yaw += touchCtrl->GetAxis("Mouse X") * lookDegrees;
    pitch -= touchCtrl->GetAxis("Mouse Y") * lookDegrees;
  }
  Vector3 focus{0, 0, 0};
  if (lockTarget) {
    const EnemyAI* enemy = lockTarget->GetComponent<EnemyAI>();
    Vector3 to = lockTarget->position() - target->position();
    to.y = 0;
    if ((enemy && enemy->dead()) || SqrMagnitude(to) > lockRange * lockRange) {
      ClearTargetLock();
    } else if (SqrMagnitude(to) > 0.01f) {
      // Straight behind the hero the target would hide behind him: look past his shoulder,
      // on whichever side the view is already nearer to.
      const float line = std::atan2(to.x, to.z) * kRad2Deg;
      const float left = line - lockSideAngle, right = line + lockSideAngle;
      const float want =
          std::fabs(DeltaAngle(yaw, left)) < std::fabs(DeltaAngle(yaw, right)) ? left : right;
      yaw = MoveTowardsAngle(yaw, want, lockTurnSpeed * dt);
      focus = to * lockFocus;
    }
  }
  yaw = Repeat(yaw, 360);
  pitch = Clamp(pitch, minPitch, maxPitch);
  if (!placed_) Snap();

  const Vector3 want = target->position() + Vector3(0, pivotHeight, 0) + focus;
  // A teleport (spawn point, respawn) is not followed through the city: jump there.
  if (SqrMagnitude(want - pivot_) > 15 * 15) pivot_ = want;
  pivot_ = Lerp(pivot_, want, 1 - std::exp(-followSharpness * dt));
  // Walls and enemies between the hero and the eye pull the camera in at once; it eases back
  // out once they are gone. Where that would bring it right up to the hero's back (a brute at
  // his heels) it rises to look over what is in the way instead.
  float wantLift = 0, bestFree = -1;
  for (float lift : {0.0f, 15.0f, 30.0f, 45.0f}) {
    const float f = FreeDistance(Back(lift), distance);
    if (f > bestFree) {
      bestFree = f;
      wantLift = lift;
    }
    if (f >= std::min(closeDistance, distance)) break;
  }
  const float liftRate = wantLift > lift_ ? followSharpness : returnSharpness;
  lift_ = Lerp(lift_, wantLift, 1 - std::exp(-liftRate * dt));
  const Vector3 dir = Back(lift_);
  const float free = FreeDistance(dir, distance);
  if (free < reach_ || reach_ <= 0)
    reach_ = free;
  else
    reach_ = Lerp(reach_, free, 1 - std::exp(-returnSharpness * dt));
  Vector3 eye = pivot_ + dir * reach_;
  const Quaternion look = LookRotation(pivot_ - eye);
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // Two unrelated wobbles across the view; no random draw, so runs repeat.
    const float phase = shakeLeft_ * 60;
    const float a = shakeAmplitude_ * shakeLeft_ / shakeTime_;
    eye += look * Vector3(std::sin(phase * 1.7f), std::sin(phase * 1.3f + 1.1f), 0) * a;
  }
  transform()->SetPosition(eye);
  transform()->SetRotation(look);
}

bool ThirdPersonCamera::Ignored(const Transform* t) const {
  return !t || t->IsChildOf(target.get());
}

float ThirdPersonCamera::FreeDistance(const Vector3& dir, float len) {
  if (!world().FindSubsystem<PhysicsWorld>() || len <= minDistance) return len;
  // The eye is a ball of collisionRadius: rays from the pivot along its middle and its four
  // sides find what stands in the way, and the ball stays short of it.
  const Quaternion view = LookRotation(-dir);
  const Vector3 side = view * vec::right * collisionRadius;
  const Vector3 up = view * vec::up * collisionRadius;
  const Vector3 starts[5] = {pivot_, pivot_ + side, pivot_ - side, pivot_ + up, pivot_ - up};
  float free = len;
  for (const Vector3& from : starts) {
    Physics::RaycastAll(from, dir, hits_, len + collisionRadius);
    for (const RaycastHit& h : hits_)
      if (!Ignored(h.transform)) free = std::min(free, h.distance - collisionRadius);
  }
  // Anything the rays slipped past (a ray starting inside a wall sees nothing of it): step in
  // until the ball itself is clear.
  for (free = std::max(free, minDistance); free > minDistance; free -= 0.1f) {
    Physics::OverlapSphere(pivot_ + dir * free, collisionRadius, overlap_);
    bool blocked = false;
    for (Collider* c : overlap_) blocked |= !Ignored(c->transform());
    if (!blocked) break;
  }
  return std::max(free, minDistance);
}

void ThirdPersonCamera::Shake(float amplitude, float duration) {
  if (duration <= 0 || amplitude <= 0) return;
  const float now = shakeLeft_ > 0 ? shakeAmplitude_ * shakeLeft_ / shakeTime_ : 0;
  if (amplitude < now) return;
  shakeAmplitude_ = amplitude;
  shakeTime_ = shakeLeft_ = duration;
}

void ThirdPersonCamera::Describe(TypeInfo<ThirdPersonCamera>& t) {
  t.Field("target", &ThirdPersonCamera::target)
      .Field("touchCtrl", &ThirdPersonCamera::touchCtrl)
      .Field("distance", &ThirdPersonCamera::distance)
      .Field("pivotHeight", &ThirdPersonCamera::pivotHeight)
      .Field("yaw", &ThirdPersonCamera::yaw)
      .Field("pitch", &ThirdPersonCamera::pitch)
      .Field("minPitch", &ThirdPersonCamera::minPitch)
      .Field("maxPitch", &ThirdPersonCamera::maxPitch)
      .Field("lookDegrees", &ThirdPersonCamera::lookDegrees)
      .Field("followSharpness", &ThirdPersonCamera::followSharpness)
      .Field("lockTurnSpeed", &ThirdPersonCamera::lockTurnSpeed)
      .Field("lockSideAngle", &ThirdPersonCamera::lockSideAngle)
      .Field("lockFocus", &ThirdPersonCamera::lockFocus)
      .Field("lockRange", &ThirdPersonCamera::lockRange)
      .Field("lockTarget", &ThirdPersonCamera::lockTarget)
      .Field("collisionRadius", &ThirdPersonCamera::collisionRadius)
      .Field("minDistance", &ThirdPersonCamera::minDistance)
      .Field("closeDistance", &ThirdPersonCamera::closeDistance)
      .Field("returnSharpness", &ThirdPersonCamera::returnSharpness)
      .Method("ClearTargetLock", &ThirdPersonCamera::ClearTargetLock)
      .Method("Snap", &ThirdPersonCamera::Snap);
}

}  // namespace sw::kits
