// Queries and settings on the current world's physics, in the style the game's scripts use.
// Include this one header for everything physics.
#pragma once

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace sw::Physics {

// Nearest hit along the ray; direction need not be normalised.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = kInfinity, int layerMask = kAllLayers,
             QueryTriggers triggers = QueryTriggers::Ignore);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
             int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
bool Linecast(const Vector3& from, const Vector3& to, RaycastHit& hit, int layerMask = kAllLayers,
              QueryTriggers triggers = QueryTriggers::Ignore);
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = kInfinity, int layerMask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Ignore);
// Allocation-free once out has grown: clears and fills out, returns the count.
int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
               float maxDistance = kInfinity, int layerMask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);

std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                     int layerMask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out,
                  int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

// Layers 0..31; the matrix is symmetric.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
// No contacts and no trigger events between the two colliders while set.
void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);

Vector3 gravity();
void SetGravity(const Vector3& g);
void SyncTransforms();

inline int LayerMask(int layer) {
  return 1 << layer;
}

}  // namespace sw::Physics
