// The physics subsystem of a world: one Bullet dynamics world stepped once per fixed step with
// the fixed step's length (no internal substeps, so a force applied in FixedUpdate acts for
// exactly one step). Each step: colliders follow their transforms, Bullet steps, dynamic bodies
// write their poses back, then contact and trigger callbacks run.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sw {

class PhysicsSettings;

enum class QueryTriggers { Ignore, Collide };

inline constexpr int kAllLayers = ~0;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Rays asked for an infinite length stop here; keeps Bullet's single-precision maths sane.
inline constexpr float kMaxRayLength = 10000.0f;  // [m]

struct RaycastHit {
  Vector3 point{0, 0, 0};   // [m]
  Vector3 normal{0, 1, 0};  // surface normal, facing the ray
  float distance = 0;       // from the ray's origin [m]
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
};

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  // The world's physics, created on first use. Scripts query hundreds of times a frame, so the
  // last one asked for is kept at hand rather than looked up by type each time.
  static PhysicsWorld& Of(World& world);

  int order() const override { return -100; }
  void FixedStep(float dt) override;
  void EndFrame() override;
  void ObjectChanged(GameObject& go, const Component* changed) override;

  Vector3 gravity() const;
  void SetGravity(const Vector3& g);
  // The scene's settings take effect (at once, and again whenever they change); dropping the
  // one in use restores the defaults.
  void UseSettings(PhysicsSettings* settings);
  void DropSettings(PhysicsSettings* settings);

  // Pushes every transform change to Bullet now. Queries do this for moved colliders already.
  void SyncTransforms();

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
               int layerMask, QueryTriggers triggers);
  // Every collider on the ray once (its nearest hit), sorted by distance. Clears out first.
  int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                 float maxDistance, int layerMask, QueryTriggers triggers);
  // Every collider whose volume overlaps the sphere. Clears out first.
  int OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out, int layerMask,
                    QueryTriggers triggers);

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  void IgnoreCollision(Collider& a, Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  // Builds the Bullet side of colliders and bodies added or changed since the last step.
  void Flush();

  // Counters for tests and the inspector.
  size_t bodyCount() const;
  // Touching pairs followed for contact and trigger events: those some component hears.
  size_t pairCount() const;
  // Collider pairs told to ignore each other, including some of colliders already gone.
  size_t ignoredPairCount() const;

  // --- component side
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
