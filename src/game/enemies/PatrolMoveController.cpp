#include "game/enemies/PatrolMoveController.h"

#include "engine/core/World.h"
#include "game/enemies/PatrolPoint.h"
#include "game/enemies/PatrolRoute.h"

namespace sw::game {

void PatrolMoveController::OnEnable() {
  if (enabledOnce_) return;
  enabledOnce_ = true;
  character = transform();
  PatrolRoute* route = patrolRoute.get();
  if (!route) return;
  Transform* parent = transform()->parent();
  route->Register(parent ? parent->gameObject() : gameObject());
  nextPatrolPoint = route->GetClosestPatrolPoint(transform()->position());
}

void PatrolMoveController::Update() {
  PatrolRoute* route = patrolRoute.get();
  Transform* t = character.get();
  if (!route || !t) return;
  const int count = static_cast<int>(route->patrolPoints.size());
  if (count == 0) return;
  // Points taken off the route meanwhile: pick the route up again from its start.
  if (nextPatrolPoint < 0 || nextPatrolPoint >= count) {
    nextPatrolPoint = 0;
    patrolDirection = 1;
  }
  const PatrolPoint* target = route->patrolPoints[nextPatrolPoint].get();
  if (!target) return;
  Vector3 offset = target->position - t->position();
  if (SqrMagnitude(offset) < patrolPointRadius * patrolPointRadius)
    route->Advance(nextPatrolPoint, patrolDirection);
  // In the frame of arrival the offset still points at the point just reached.
  offset = Normalized(offset);
  const float dt = Time::deltaTime();
  t->SetRotation(Nlerp(t->rotation(), LookRotation(offset, vec::up), dt * angularSpeed));
  t->SetPosition(t->position() + Normalized(t->forward()) * (dt * moveSpeed));
}

void PatrolMoveController::Describe(TypeInfo<PatrolMoveController>& t) {
  t.Field("patrolRoute", &PatrolMoveController::patrolRoute)
      .Field("patrolPointRadius", &PatrolMoveController::patrolPointRadius)
      .Field("moveSpeed", &PatrolMoveController::moveSpeed)
      .Field("angularSpeed", &PatrolMoveController::angularSpeed)
      .Field("nextPatrolPoint", &PatrolMoveController::nextPatrolPoint)
      .Field("patrolDirection", &PatrolMoveController::patrolDirection);
}

}  // namespace sw::game
