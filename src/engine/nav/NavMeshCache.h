// Baked navigation meshes kept on disk between runs, one file per bake key. The key hashes
// everything a bake reads (the triangles, the solids, the settings that shape the mesh and the
// builder itself), so a changed scene simply misses and bakes afresh. A file is trusted only
// when its checksum, its key and the layout of every tile hold; anything else is a miss.
// Internal to the nav module.
#pragma once

#include <cstdint>
#include <string>

#include "engine/nav/Navigation.h"

class dtNavMesh;

namespace sw::nav {

struct CacheKey {
  uint64_t a = 0, b = 0;
  bool operator==(const CacheKey&) const = default;
  std::string Hex() const;  // 32 hex digits, the file's name
};

CacheKey MakeCacheKey(const NavMeshSource& source, const NavMeshBuildSettings& settings);

// STORMWING_CACHE_DIR, else $XDG_CACHE_HOME/stormwing, else ~/.cache/stormwing; with "navmesh"
// below it. Empty when none of them is set.
std::string DefaultCacheDirectory();

// The mesh stored under key in file, or null with why set (missing, damaged, another key).
dtNavMesh* LoadCachedMesh(const std::string& file, const CacheKey& key, std::string& why);
// Writes beside and renames, so a reader never sees half a file. False with error set.
bool StoreCachedMesh(const std::string& file, const CacheKey& key, const dtNavMesh& mesh,
                     std::string& error);

}  // namespace sw::nav
