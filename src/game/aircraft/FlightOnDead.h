// A hook a jet's death can call in the scene; it has nothing to do.
#pragma once

#include "engine/core/GameObject.h"

namespace sw::game {

class FlightOnDead : public Behaviour {
 public:
  void OnDead(GameObject* killer);
  static void Describe(TypeInfo<FlightOnDead>& t);
};

}  // namespace sw::game
