// Voxelises world triangles into a tiled navigation mesh. Internal to the nav module.
#pragma once

#include <string>

#include "engine/nav/Navigation.h"

class dtNavMesh;

namespace sw::nav {

struct BuildResult {
  dtNavMesh* mesh = nullptr;  // owned by the caller (dtFreeNavMesh)
  int tiles = 0;
  int polygons = 0;
  std::string error;
};

BuildResult BuildNavMesh(const NavMeshSource& source, const NavMeshBuildSettings& settings);

}  // namespace sw::nav
