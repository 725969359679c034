// A level-building marker: a sphere at its own position in the debug lines, in its colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw::game {

class WaypointEditor : public Behaviour {
 public:
  static constexpr float kRadius = 3;  // [m]

  Color col = Color::white();

  void OnDrawGizmos();
  static void Describe(TypeInfo<WaypointEditor>& t);
};

}  // namespace sw::game
