// Per-scene bake settings for the navigation mesh. Its presence also makes a scene without
// agents bake one, for path queries.
#pragma once

#include "engine/core/Component.h"
#include "engine/nav/Navigation.h"

namespace sw {

class NavMeshSettings final : public Component {
 public:
  float agentRadius = 0.5f;  // [m]
  float agentHeight = 2.0f;  // [m]
  float maxSlope = 45.0f;    // [deg]
  float maxClimb = 0.4f;     // [m]
  float cellSize = 0.2f;     // [m]
  float cellHeight = 0.1f;   // [m]
  int layerMask = ~0;        // bit per layer
  int maxAgents = 256;
  // [m] The bake keeps to this box (an axis of size 0: no limit); the smaller the area, the
  // quicker the bake.
  Vector3 bakeCenter = Vector3(0);
  Vector3 bakeSize = Vector3(0);
  // No bake at scene load: the first frame with agents bakes, after the starts that switch a
  // scene's content on, so that content is part of the mesh.
  bool waitForAgents = false;

  NavMeshBuildSettings ToBuildSettings() const;
  void Awake() override;

  static void Describe(TypeInfo<NavMeshSettings>& t);
};

}  // namespace sw
