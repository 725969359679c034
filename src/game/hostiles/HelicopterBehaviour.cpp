#include "game/hostiles/HelicopterBehaviour.h"

#include "engine/core/World.h"
#include "game/enemies/PatrolPoint.h"
#include "game/enemies/PatrolRoute.h"
#include "game/hostiles/HelicopterBehaviourF.h"

namespace sw::game {

void HelicopterBehaviour::Start() {
  character = transform();
  if (PatrolRoute* route = patrolRoute.get()) {
    Transform* parent = transform()->parent();
    route->Register(parent ? parent->gameObject() : gameObject());
  }
  if (!Target)
    if (GameObject* player = world().Find("Player")) Target = player->transform();
}

void HelicopterBehaviour::Update() {
  PatrolRoute* route = patrolRoute.get();
  Transform* target = Target.get();
  Transform* me = character.get();
  if (!route || route->patrolPoints.empty() || !target || !me) return;
  const float distance = Distance(me->position(), target->position());
  if (distance > kHoldDistance) return;
  if (distance < kAttackDistance) {
    if (auto* attack = GetComponent<HelicopterBehaviourF>()) attack->SetEnabled(true);
    SetEnabled(false);
    // This frame's patrol step still runs; the attack flies from the next frame on.
  }

  const int count = static_cast<int>(route->patrolPoints.size());
  // Points taken off the route meanwhile: pick the route up again from its start.
  if (nextPatrolPoint < 0 || nextPatrolPoint >= count) {
    nextPatrolPoint = 0;
    patrolDirection = 1;
  }
  const PatrolPoint* point = route->patrolPoints[nextPatrolPoint].get();
  if (!point) return;
  Vector3 d = point->position - me->position();
  if (SqrMagnitude(d) < patrolPointRadius * patrolPointRadius)
    route->Advance(nextPatrolPoint, patrolDirection);
  // In the frame of arrival this still points at the point just reached.
  d = Normalized(d);
  const float dt = Time::deltaTime();
  me->SetRotation(Nlerp(me->rotation(), LookRotation(d, vec::up), dt * angularSpeed));
  me->SetPosition(me->position() + Normalized(me->forward()) * (dt * moveSpeed));
}

void HelicopterBehaviour::Describe(TypeInfo<HelicopterBehaviour>& t) {
  t.Field("Target", &HelicopterBehaviour::Target)
      .Field("patrolRoute", &HelicopterBehaviour::patrolRoute)
      .Field("patrolPointRadius", &HelicopterBehaviour::patrolPointRadius)
      .Field("moveSpeed", &HelicopterBehaviour::moveSpeed)
      .Field("angularSpeed", &HelicopterBehaviour::angularSpeed)
      .Field("nextPatrolPoint", &HelicopterBehaviour::nextPatrolPoint)
      .Field("patrolDirection", &HelicopterBehaviour::patrolDirection);
}

}  // namespace sw::game
