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
  const Quaternion view = Euler(pitch, yaw, 0);
  return pivot - view * vec::forward * distance;
}

void ThirdPersonCamera::Snap() {
  if (!target) return;
  pivot_ = target->position() + Vector3(0, pivotHeight, 0);
  transform()->SetPosition(Desired(pivot_));
  transform()->SetRotation(Euler(pitch, yaw, 0));
  placed_ = true;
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
  Vector3 eye = Desired(pivot_);
  // Walls between the hero and the eye pull the camera in; the hero's own colliders don't.
  const Vector3 ray = eye - pivot_;
  const float len = Magnitude(ray);
  if (len > 0.01f && world().Find<PhysicsWorld>()) {
    Physics::RaycastAll(pivot_, ray, hits_, len);
    for (const RaycastHit& h : hits_) {
      if (h.transform && (h.transform == target.get() || h.transform->IsChildOf(target.get())))
        continue;
      if (h.gameObject && h.gameObject->CompareTag("Enemy")) continue;
      eye = pivot_ + ray * (std::max(0.3f, h.distance - 0.25f) / len);
      break;
    }
  }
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
      .Method("ClearTargetLock", &ThirdPersonCamera::ClearTargetLock)
      .Method("Snap", &ThirdPersonCamera::Snap);
}

}  // namespace sw::kits
