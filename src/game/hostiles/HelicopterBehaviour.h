// The patrol helicopter: flies its patrol route, nose first and turning gradually toward the
// next point (climbing and sinking with the points), while the player is between 300 and
// 600 m away; hovers still while the player is farther. The first frame the player is closer
// than 300 m it hands the helicopter over for good to the attack flight on the same object
// (HelicopterBehaviourF, off in the scene until then) and switches itself off.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class PatrolRoute;

class HelicopterBehaviour : public Behaviour {
 public:
  static constexpr float kHoldDistance = 600;    // [m] farther than this: hover still
  static constexpr float kAttackDistance = 300;  // [m] closer than this: attack

  Ref<Transform> Target;
  Ref<PatrolRoute> patrolRoute;
  float patrolPointRadius = 0.5f;  // [m] a point counts as reached inside this
  float moveSpeed = 10;            // [m/s]
  float angularSpeed = 0.3f;       // turn fraction per second toward the point

  int next() const { return nextPatrolPoint; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<HelicopterBehaviour>& t);

 private:
  Ref<Transform> character;
  int nextPatrolPoint = 0;
  int patrolDirection = 1;  // +1 forward along the route, -1 backward
};

}  // namespace sw::game
