/*
 * Moves its object by handing its transform, heading state and speeds to the route's Steer each
 * frame. The first enabling registers with the route and picks the starting point.
 */
#include "game/enemies/PatrolMoveController.h"

#include "engine/core/World.h"
#include "game/enemies/PatrolRoute.h"

namespace sw::game {

void PatrolMoveController::OnEnable() {
  if (enabledOnce_) return;
  // Set before the route is checked, so a route assigned after the first enabling is followed
  // without registration, from whatever nextPatrolPoint holds.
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
  // The point index and direction go in by reference; Steer changes them on arrival, which carries
  // the progress from frame to frame.
  route->Steer(*t, nextPatrolPoint, patrolDirection, patrolPointRadius, moveSpeed, angularSpeed);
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
