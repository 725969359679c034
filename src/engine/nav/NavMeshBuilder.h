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

// Changes whenever this builder is compiled anew, so stored bakes of an older builder go stale.
const char* BuilderStamp();

}  // namespace sw::nav
