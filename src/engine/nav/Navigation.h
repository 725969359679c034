// The navigation service: bakes a walkable mesh from the scene's static colliders (at scene load
// and on demand), answers path queries on it and moves the scene's NavMeshAgents as one crowd,
// so agents steer around obstacles and each other. The mesh library stays inside the .cpp files.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"

class dtNavMesh;

namespace sw {

class NavMeshAgent;

// What a bake reads; a scene sets it with a NavMeshSettings component.
struct NavMeshBuildSettings {
  float agentRadius = 0.5f;  // [m] walls keep this far from the walkable edge
  float agentHeight = 2.0f;  // [m] lowest ceiling an agent passes under
  float maxSlope = 45.0f;    // [deg] steepest walkable ground
  float maxClimb = 0.4f;     // [m] highest step
  float cellSize = 0.2f;     // [m] horizontal voxel size
  float cellHeight = 0.1f;   // [m] vertical voxel size
  int layerMask = ~0;        // layers whose colliders are walkable geometry
  int maxAgents = 256;       // crowd capacity
  // [m] Only geometry inside this box is baked; an axis of size 0 has no limit.
  Vector3 bakeCenter = Vector3(0);
  Vector3 bakeSize = Vector3(0);
};

// World-space geometry for a bake: three points per triangle.
struct NavMeshSource {
  // A run of triangles that closes a convex volume (a box, a sphere). Its inside is solid: a
  // hollow shell would otherwise leave a walkable floor inside it.
  struct Solid {
    size_t firstTriangle = 0;
    size_t triangleCount = 0;
  };
  std::vector<Vector3> triangles;
  std::vector<Solid> solids;

  // A solid box of the given size [m] around center, in the space of localToWorld.
  void AddBox(const Matrix4& localToWorld, const Vector3& center, const Vector3& size);
  void AddBox(const Vector3& center, const Vector3& size);
};

class Navigation final : public Subsystem {
 public:
  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  void Update(float dt) override;
  void SceneLoaded() override;
  void SceneUnloading() override;

  // Bakes from the scene's active static colliders with the scene's NavMeshSettings (defaults
  // when there is none). A scene with neither settings nor agents bakes nothing. False when no
  // walkable surface came out. A bake of the same geometry and settings stored earlier in the
  // cache directory is read back instead; a fresh bake is stored there.
  bool Bake();
  // Bakes from the given triangles with the current settings; for generated ground and tests.
  bool BakeFromTriangles(const std::vector<Vector3>& triangles);
  bool BakeFromSource(const NavMeshSource& source, const NavMeshBuildSettings& settings);
  // Drops the mesh; agents wait inactive until the next bake.
  void Clear();
  // The scene's walkable geometry as Bake() sees it.
  void CollectSource(const NavMeshBuildSettings& settings, NavMeshSource& out) const;

  // Where Bake() keeps its meshes between runs: STORMWING_CACHE_DIR, else
  // $XDG_CACHE_HOME/stormwing, else ~/.cache/stormwing, with "navmesh" below it. Empty: none.
  static void SetCacheDirectory(std::string dir);
  static const std::string& cacheDirectory();
  struct BakeReport {
    bool baked = false;      // a mesh came out
    bool fromCache = false;  // read back rather than built
    double milliseconds = 0;
    std::string cacheNote;  // why the cache was not used, or why storing failed
  };
  const BakeReport& lastBake() const { return lastBake_; }

  bool hasNavMesh() const;
  const NavMeshBuildSettings& settings() const { return settings_; }
  int polygonCount() const;
  size_t agentCount() const { return agents_.size(); }

  // Nearest point on the mesh within maxDistance [m] of position.
  bool SamplePosition(const Vector3& position, float maxDistance, Vector3& out) const;
  // Corner points of the shortest path, from's and to's nearest mesh points included. False
  // when either end is off the mesh; a partial path (to unreachable) still fills corners and
  // returns false.
  bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;
  // Walks the mesh surface from from toward to; true when an edge stops it, with hit there.
  bool Raycast(const Vector3& from, const Vector3& to, Vector3& hit) const;
  // Outline of every polygon as line segments (two points each), for debug drawing.
  void GetPolygonEdges(std::vector<Vector3>& lines) const;
  // Queues the polygon outlines on the debug line list for duration seconds [s].
  void DrawNavMesh(const Color& color, float duration = 0) const;

 private:
  friend class NavMeshAgent;
  struct Impl;

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  // Puts the agent into the crowd at its transform's position, if the mesh allows.
  bool Place(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  bool RequestMove(NavMeshAgent& agent);
  void Halt(NavMeshAgent& agent);         // stands still at once
  void ClearTarget(NavMeshAgent& agent);  // slows to a stop
  void PushParams(NavMeshAgent& agent);
  void WriteBack(NavMeshAgent& agent, float dt);
  void PlaceAll();
  // Takes over a built or cached mesh and sets up queries and the crowd on it.
  bool Adopt(dtNavMesh* mesh, const NavMeshBuildSettings& settings);
  // Read by the agent; only for agents in the crowd.
  enum class TargetState { None, Pending, Valid, Failed };
  float RemainingDistance(const NavMeshAgent& agent) const;
  TargetState AgentTarget(const NavMeshAgent& agent) const;
  Vector3 AgentVelocity(const NavMeshAgent& agent) const;

  World& world_;
  std::unique_ptr<Impl> impl_;
  NavMeshBuildSettings settings_;
  std::vector<NavMeshAgent*> agents_;
  bool needsBake_ = true;
  BakeReport lastBake_;
};

}  // namespace sw
