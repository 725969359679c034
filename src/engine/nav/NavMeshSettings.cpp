/*
 * Carries a scene's bake settings from the component's fields into the plain struct that
 * Navigation::Bake reads, and makes sure the navigation service gets requested early.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/World.h"

namespace sw {

// waitForAgents stays behind because Bake reads it from the component itself. A new setting that
// shapes the mesh has to be copied here too, or the bake runs with the struct's default.
NavMeshBuildSettings NavMeshSettings::ToBuildSettings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.maxSlope = maxSlope;
  s.maxClimb = maxClimb;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.layerMask = layerMask;
  s.maxAgents = maxAgents;
  s.bakeCenter = bakeCenter;
  s.bakeSize = bakeSize;
  return s;
}

// The service must exist by the time the scene finishes loading, or nothing bakes.
void NavMeshSettings::Awake() {
  world().Get<Navigation>();
}

void NavMeshSettings::Describe(TypeInfo<NavMeshSettings>& t) {
  t.Field("agentRadius", &NavMeshSettings::agentRadius)
      .Field("agentHeight", &NavMeshSettings::agentHeight)
      .Field("maxSlope", &NavMeshSettings::maxSlope)
      .Field("maxClimb", &NavMeshSettings::maxClimb)
      .Field("cellSize", &NavMeshSettings::cellSize)
      .Field("cellHeight", &NavMeshSettings::cellHeight)
      .Field("layerMask", &NavMeshSettings::layerMask)
      .Field("maxAgents", &NavMeshSettings::maxAgents)
      .Field("bakeCenter", &NavMeshSettings::bakeCenter)
      .Field("bakeSize", &NavMeshSettings::bakeSize)
      .Field("waitForAgents", &NavMeshSettings::waitForAgents)
      .Single();
}

}  // namespace sw
