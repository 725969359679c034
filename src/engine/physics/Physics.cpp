/*
 * Gives free functions for the physics of whichever world is current. Each call looks up that
 * world's PhysicsWorld and forwards to it, so no state is held here and a change of current world
 * takes effect on the next call. The overloads differ in how results travel: through a reference,
 * a returned vector or a buffer the caller reuses.
 */
#include "engine/physics/Physics.h"

namespace sw::Physics {

namespace {
PhysicsWorld& Current() {
  return PhysicsWorld::Of(World::Current());
}
}  // namespace

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask, QueryTriggers triggers) {
  return Current().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggers triggers) {
  // The null hit pointer asks for a yes or no answer without hit details.
  return Current().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

bool Linecast(const Vector3& from, const Vector3& to, RaycastHit& hit, int layerMask,
              QueryTriggers triggers) {
  // The length is passed separately because the direction is not normalised: from (0,0,0) to
  // (3,0,4) the direction is (3,0,4) and the maximum distance 5.
  return Current().Raycast(from, to - from, &hit, Distance(from, to), layerMask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance, int layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  // The returned count is dropped, as the vector's size carries it. Each call starts with a fresh
  // vector; frequent callers can pass their own to the overload below.
  Current().RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
  return out;
}

int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
               float maxDistance, int layerMask, QueryTriggers triggers) {
  return Current().RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
}

std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, int layerMask,
                                     QueryTriggers triggers) {
  std::vector<Collider*> out;
  Current().OverlapSphere(centre, radius, out, layerMask, triggers);
  return out;
}

int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out, int layerMask,
                  QueryTriggers triggers) {
  // out belongs to the caller, so its capacity survives from one query to the next.
  return Current().OverlapSphere(centre, radius, out, layerMask, triggers);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  Current().IgnoreLayerCollision(a, b, ignore);
}
bool GetIgnoreLayerCollision(int a, int b) {
  return Current().GetIgnoreLayerCollision(a, b);
}
void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  Current().IgnoreCollision(a, b, ignore);
}
Vector3 gravity() {
  return Current().gravity();
}
void SetGravity(const Vector3& g) {
  Current().SetGravity(g);
}
void SyncTransforms() {
  Current().SyncTransforms();
}

}  // namespace sw::Physics
