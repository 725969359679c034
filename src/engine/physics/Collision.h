// What a contact callback receives. Spans point into the physics world's per-step buffers, so a
// Collision is valid only during the callback it was passed to.
#pragma once

#include <span>

#include "engine/math/Math.h"

namespace sw {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world [m]
  Vector3 normal{0, 1, 0};  // world, from the other collider toward this one
  float separation = 0;     // [m], negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  GameObject* gameObject = nullptr;  // the other object
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
  Transform* transform = nullptr;
  std::span<const ContactPoint> contacts;  // empty in OnCollisionExit
  Vector3 relativeVelocity{0, 0, 0};  // other's velocity minus this one's, before the step [m/s]

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

}  // namespace sw
