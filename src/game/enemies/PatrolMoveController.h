// Drives its object along a patrol route: always forward along its own nose at moveSpeed,
// turning gradually toward the point it heads for, so it sweeps curves rather than corners.
// Registers with the route when first enabled (its parent when it has one, so a boat's hull
// child registers the boat). ManageHealth removes it when its vehicle dies.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw::game {

class PatrolRoute;

class PatrolMoveController : public Behaviour {
 public:
  Ref<PatrolRoute> patrolRoute;
  float patrolPointRadius = 0.5f;  // [m] a point counts as reached inside this
  float moveSpeed = 10;            // [m/s]
  float angularSpeed = 0.3f;       // turn fraction per second toward the point

  int next() const { return nextPatrolPoint; }
  int direction() const { return patrolDirection; }

  void OnEnable() override;
  void Update() override;
  static void Describe(TypeInfo<PatrolMoveController>& t);

 private:
  Ref<Transform> character;
  int nextPatrolPoint = 0;
  int patrolDirection = 1;  // +1 forward through the list, -1 backward
  bool enabledOnce_ = false;
};

}  // namespace sw::game
