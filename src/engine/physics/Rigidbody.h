// A simulated body. Its own colliders and those of children without a Rigidbody of their own
// form its shape; its centre of mass is the transform's origin.
#pragma once

#include "engine/core/GameObject.h"

class btRigidBody;

namespace sw {

namespace physics_detail {
struct Body;
}

enum class ForceMode {
  Force,           // [N], mass-dependent, acts for one step: dv = F dt / m
  Acceleration,    // [m/s^2], for one step: dv = a dt
  Impulse,         // [N s]: dv = J / m
  VelocityChange,  // [m/s]: dv = v
};

// Bit flags for Rigidbody::constraints, frozen along world axes.
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // [kg]
  float drag = 0.0f;          // linear damping: v *= 1 - drag dt each step [1/s]
  float angularDrag = 0.05f;  // the same for rotation [1/s]
  bool useGravity = true;
  bool isKinematic = false;  // moved by its transform or MovePosition, pushes dynamic bodies
  int constraints = RigidbodyConstraints::None;  // RigidbodyConstraints flags
  bool freezeRotation = false;                   // adds FreezeRotation to constraints
  bool continuous = false;  // swept between steps: fast small bodies do not pass through walls

  Vector3 velocity() const;  // [m/s]
  void SetVelocity(const Vector3& v);
  // World axes [rad/s]: the one radian quantity at the API (with torque, [N m]), kept in the
  // physics engine's own measure so that reads and writes round-trip exactly.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);                  // [rad/s]
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;  // [m/s]

  // The body's pose; setting it teleports the body and its transform.
  Vector3 position() const;
  Quaternion rotation() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  Vector3 worldCenterOfMass() const { return position(); }
  // For kinematic bodies: the target pose of the coming step (dynamic bodies teleport).
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);  // world axes [N m]
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  // Radial push away from explosionPosition lowered by upwardsModifier [m], along the line to
  // the centre of mass. Full strength at the centre falling linearly to 0 at radius [m], the
  // distance taken from explosionPosition to the centre of mass; radius <= 0 means no falloff.
  // Bodies farther than radius are not touched.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // The flags in effect: constraints plus freezeRotation.
  int effectiveConstraints() const {
    return constraints | (freezeRotation ? RigidbodyConstraints::FreezeRotation : 0);
  }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeInfo<Rigidbody>& t);

 private:
  friend class PhysicsWorld;
  friend class Collider;
  btRigidBody* Rigid() const;
  btRigidBody* Dynamic() const;
  physics_detail::Body* body_ = nullptr;
};

}  // namespace sw
