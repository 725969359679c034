/*
 * Chooses each frame, from the straight-line distance to the target, between hovering, a patrol
 * step and the handover to the attack component. The route object does the steering; this class
 * keeps the progress along it and passes that in with the speeds. The handover is one way, since
 * nothing here switches the patrol back on.
 */
#include "game/hostiles/HelicopterBehaviour.h"

#include "engine/core/World.h"
#include "game/enemies/PatrolRoute.h"
#include "game/hostiles/HelicopterBehaviourF.h"

namespace sw::game {

void HelicopterBehaviour::Start() {
  character = transform();
  if (PatrolRoute* route = patrolRoute.get()) {
    Transform* parent = transform()->parent();
    // The parent, if there is one, is what gets registered, while the patrol itself moves this
    // object's own transform.
    route->Register(parent ? parent->gameObject() : gameObject());
  }
  if (!Target)
    if (GameObject* player = world().Find("Player")) Target = player->transform();
}

void HelicopterBehaviour::Update() {
  PatrolRoute* route = patrolRoute.get();
  Transform* target = Target.get();
  Transform* me = character.get();
  // The distance checks come after this, so without a usable route the attack is never switched on
  // either.
  if (!route || route->patrolPoints.empty() || !target || !me) return;
  const float distance = Distance(me->position(), target->position());
  if (distance > kHoldDistance) return;
  if (distance < kAttackDistance) {
    if (auto* attack = GetComponent<HelicopterBehaviourF>()) attack->SetEnabled(true);
    SetEnabled(false);
    // This frame's patrol step still runs; the attack flies from the next frame on.
  }

  route->Steer(*me, nextPatrolPoint, patrolDirection, patrolPointRadius, moveSpeed, angularSpeed);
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
