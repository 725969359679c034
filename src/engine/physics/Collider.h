// Base of every collider. A collider joins the body of the nearest Rigidbody above it (a compound
// when there are several); without one it is static, and follows its transform when moved by hand.
// Triggers always get a body of their own that follows their transform.
#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;

namespace sw {

class Rigidbody;
namespace physics_detail {
struct Body;
}

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  bool Contains(const Vector3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
           p.z <= max.z;
  }
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vector3 center{0, 0, 0};             // offset in the object's local space [m]
  AssetRef<PhysicsMaterial> material;  // none: the world's default

  // The Rigidbody this collider moves with (its own body's, or a trigger's nearest one).
  Rigidbody* attachedRigidbody() const;
  // Whether the collider currently takes part in the simulation.
  bool inWorld() const { return body_ != nullptr; }

  // World-space surface as a triangle soup, three vertices a, b, c per triangle with
  // cross(b - a, c - a) pointing out of the solid; curved shapes come tessellated. Navigation
  // bakes from this.
  virtual void AppendWorldTriangles(std::vector<Vector3>& out) const = 0;
  // World-space box around AppendWorldTriangles' vertices.
  Bounds worldBounds() const;
  // Maps the collider's local space (center applied, no shape scaling) to world space.
  Matrix4 shapeToWorld() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeInfo<Collider>& t);

  // --- used by the physics world
  // A new Bullet shape at the given world scale, or null when the collider has nothing to offer.
  // Shapes on moving bodies must be convex.
  virtual btCollisionShape* CreateShape(const Vector3& scale, bool convexOnly) const = 0;
  using ShapeKey = std::array<float, 24>;
  // The values the Bullet shape depends on; a change means the shape is rebuilt.
  virtual void FillShapeParams(float* params /*[8]*/) const = 0;
  // Whether the shape follows from those values and the scale alone, so that colliders alike
  // may share one Bullet shape.
  virtual bool SharesShapes() const { return false; }

 private:
  friend class PhysicsWorld;
  physics_detail::Body* body_ = nullptr;
  ShapeKey key_{};
};

}  // namespace sw
