// Shared by the physics module's .cpp files only: Bullet conversions and the body record.
// Never include this from a public header.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"

namespace sw {

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

namespace physics_detail {

enum class Kind : uint8_t { Dynamic, Kinematic, Static, Trigger };

// One Bullet collision object: a Rigidbody with its colliders, or one static collider, or one
// trigger. Child index i of a compound shape is colliders[i]. It watches the transform that
// drives it, so that queries sync the bodies that moved and only those.
struct Body : TransformWatch {
  Kind kind = Kind::Static;
  Rigidbody* rb = nullptr;         // owner (Dynamic, Kinematic) or nearest rigidbody (Trigger)
  Transform* transform = nullptr;  // drives the pose
  std::vector<Collider*> colliders;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for rigidbody kinds
  std::unique_ptr<btCompoundShape> compound;
  // Without a compound: the one collider and its object, at hand for ray hits.
  Collider* single = nullptr;
  GameObject* singleObject = nullptr;
  std::shared_ptr<const PhysicsMaterial> material;  // as applied to the Bullet object
  float staticFriction = 0.6f;
  std::vector<std::shared_ptr<btCollisionShape>> shapes;  // some shared with other bodies
  bool inWorld = false;
  bool dirty = false;      // shape or kind needs rebuilding
  bool wasActive = false;  // awake before the step
  bool moving = false;     // a static body that has been moved by hand once: kinematic since
  // Some component on a collider's object or on the rigidbody's has contact (trigger) hooks;
  // pairs where neither side hears are not gathered at all.
  bool hearsContacts = false, hearsTriggers = false;
  bool stale = true;     // layers and hearing to be read again before the next step or query
  int triggerSlot = -1;  // place in the world's list of triggers (-1: not in it)
  // A continuous body: its place among them, where it stood before the step, and how far it
  // may move in one without being swept (half its least width).
  int sweepSlot = -1;
  Vector3 sweepFrom{0, 0, 0};
  float sweepReach = 0;
  uint64_t chainVersion = 0;  // of the transform and its parents when last synced
  int layer = 0;
  uint32_t layerBits = 0;  // union of the colliders' layers
  // The pose last written to or read from the transform, to spot moves by hand.
  Vector3 lastPos{0, 0, 0};
  Quaternion lastRot{1, 0, 0, 0};
  Vector3 preVelocity{0, 0, 0};  // linear velocity before the step
  // Rigidbody settings the Bullet body was built with.
  float mass = -1, drag = -1, angularDrag = -1, dragDt = -1;
  bool useGravity = true;
  bool continuous = false;
  int constraints = -1;
  size_t index = 0;  // in the world's body list
  btDiscreteDynamicsWorld* world = nullptr;

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  bool isRigid() const { return kind == Kind::Dynamic || kind == Kind::Kinematic; }
  Collider* ColliderAt(int child) const {
    if (colliders.empty()) return nullptr;
    if (!compound) return colliders[0];
    return child >= 0 && static_cast<size_t>(child) < colliders.size() ? colliders[child] : nullptr;
  }
};

}  // namespace physics_detail
}  // namespace sw

namespace sw::physics_detail {

// Twelve triangles of the box of half extents half around the origin, mapped by m.
void AppendBoxTriangles(std::vector<Vector3>& out, const Matrix4& m, const Vector3& half);
// A capsule along `axis` (0, 1, 2) of cylinder half length halfLength and radius, centred on
// centre and turned by rotation; a sphere when halfLength is 0.
void AppendCapsuleTriangles(std::vector<Vector3>& out, const Vector3& centre,
                            const Quaternion& rotation, int axis, float halfLength, float radius);
inline float MaxAbs(const Vector3& v) {
  return std::max(std::abs(v.x), std::max(std::abs(v.y), std::abs(v.z)));
}

}  // namespace sw::physics_detail
