// One point of a patrol route: an object placed in the level. The route reads `position`, which
// it refreshes from the object whenever a mover asks for the closest point, so a point moved in
// the level is followed from then on.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw::game {

class PatrolPoint : public Behaviour {
 public:
  Vector3 position{0, 0, 0};  // world [m]

  void Awake() override;
  static void Describe(TypeInfo<PatrolPoint>& t);
};

}  // namespace sw::game
