/*
 * Registers the route settings and the private route state by name; the class overrides no Update,
 * so it moves nothing itself.
 */
#include "game/aircraft/ShipMover.h"

#include "engine/nav/NavMeshAgent.h"

namespace sw::game {

void ShipMover::Describe(TypeInfo<ShipMover>& t) {
  t.Field("nMA", &ShipMover::nMA)
      .Field("wayRoot", &ShipMover::wayRoot)
      .Field("wayPointsTran", &ShipMover::wayPointsTran)
      .Field("idx", &ShipMover::idx)
      .Field("idx1", &ShipMover::idx1)
      .Field("targetDistance", &ShipMover::targetDistance);
}

}  // namespace sw::game
