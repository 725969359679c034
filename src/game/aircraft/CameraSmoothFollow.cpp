/*
 * Trails the target by easing toward a point set from its axes: Offset y 0.3 and z 10 give 10 m
 * back and 3 m up.
 */
#include "game/aircraft/CameraSmoothFollow.h"

#include "engine/core/World.h"

namespace sw::game {

void CameraSmoothFollow::Awake() {
  myTransform = transform();
}

void CameraSmoothFollow::FixedUpdate() {
  GameObject* target = Target.get();
  Transform* me = myTransform.get();
  if (!target || !me) return;
  const Transform& t = *target->transform();
  const Vector3 at = t.position();
  const Vector3 desired = at + (-t.forward() + t.up() * Offset.y) * Offset.z;
  const float dist = Distance(desired, me->position());
  // The gap sets its own closing rate: at a 0.02 s step, 10 m behind closes a fifth, or 2 m.
  me->SetPosition(Lerp(me->position(), desired, dist * Time::deltaTime()));
  me->LookAt(at + t.forward() * Offset.x, vec::up);
}

void CameraSmoothFollow::Describe(TypeInfo<CameraSmoothFollow>& t) {
  t.Field("Target", &CameraSmoothFollow::Target).Field("Offset", &CameraSmoothFollow::Offset);
}

}  // namespace sw::game
