// Walks its object over the navigation mesh toward a destination, steering around obstacles and
// other agents. Moves the transform every frame after Update (with game time, so time scale 0
// holds it) and turns it toward its velocity.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw {

class Navigation;

class NavMeshAgent final : public Behaviour {
 public:
  float speed = 3.5f;             // [m/s] top speed
  float acceleration = 8.0f;      // [m/s^2]
  float angularSpeed = 120.0f;    // [deg/s] turn rate when updateRotation
  float stoppingDistance = 0.0f;  // [m] arrives this far from the destination
  float radius = 0.5f;            // [m] kept from other agents
  float height = 2.0f;            // [m]
  bool updateRotation = true;
  bool isStopped = false;  // keeps the destination but stands still

  // False when the mesh is baked and the agent or the destination is off it. Before the first
  // bake the destination is kept and the walk starts once the agent is on the mesh.
  bool SetDestination(const Vector3& target);
  void Stop();
  void Resume();
  // Moves the agent (and its transform) to the mesh point nearest position, dropping its path.
  bool Warp(const Vector3& position);
  void ResetPath();

  // Along the path to the destination [m]; 0 without one.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  Vector3 velocity() const;  // [m/s]
  Vector3 destination() const { return destination_; }
  // In the crowd: on the mesh and moving with it.
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeInfo<NavMeshAgent>& t);

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  int crowdIndex_ = -1;
  Vector3 destination_{0, 0, 0};
  Vector3 steerTarget_{0, 0, 0};  // the destination's nearest mesh point
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool appliedStopped_ = false;
  bool warnedOffMesh_ = false;
  Vector3 lastPosition_{0, 0, 0};  // where we last put the transform (or failed to place it)
  bool placeTried_ = false;
  float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
};

}  // namespace sw
