// Route settings of a ship that would sail between waypoints under `wayRoot`; the carrier
// carries them for the scene and holds its station.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace sw {
class NavMeshAgent;
}  // namespace sw

namespace sw::game {

class ShipMover : public Behaviour {
 public:
  Ref<GameObject> wayRoot;
  int targetDistance = 15;  // [m]

  static void Describe(TypeInfo<ShipMover>& t);

 private:
  Ref<NavMeshAgent> nMA;
  std::vector<Ref<Transform>> wayPointsTran;
  int idx = 0, idx1 = 0;
};

}  // namespace sw::game
