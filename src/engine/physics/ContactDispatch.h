// The contact and trigger messages of a physics step: after Bullet's step it finds the collider
// pairs that touch (from the manifolds), compares them with the last step's to tell what began,
// lasted or ended, and calls OnCollision* / OnTrigger* on both sides, in the order of the
// colliders' handles, so that a run is the same every time. Internal to the physics module.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"

class btCollisionDispatcher;

namespace sw {
class World;
}  // namespace sw

namespace sw::physics_detail {

// A pair of colliders that never touch (Physics::IgnoreCollision), by their handles.
struct IgnoreKey {
  Handle a, b;  // a.index < b.index
  auto tie() const { return std::tie(a.index, a.generation, b.index, b.generation); }
  bool operator<(const IgnoreKey& o) const { return tie() < o.tie(); }
  bool operator==(const IgnoreKey& o) const { return tie() == o.tie(); }
};
inline IgnoreKey MakeIgnoreKey(const Collider& x, const Collider& y) {
  Handle a = x.handle(), b = y.handle();
  if (b.index < a.index) std::swap(a, b);
  return {a, b};
}

class ContactDispatch {
 public:
  explicit ContactDispatch(World& world);

  // The pairs touching after the step, and what changed since the last; nothing is gathered
  // for pairs where neither side hears (hearingBodies: how many bodies hear anything).
  // ignored is sorted.
  void Collect(btCollisionDispatcher& dispatcher, int hearingBodies,
               const std::vector<IgnoreKey>& ignored);
  // Calls the hooks for what Collect found; a hook may switch either side off or destroy it.
  void Dispatch();
  // Exits for every pair the collider is in, told to the other side, before it leaves.
  void ExitsFor(Collider& c);
  // The pair stops touching without an exit, as if it never met (it is ignored from now on).
  void Forget(const IgnoreKey& k);
  size_t pairCount() const { return pairs_.size(); }

 private:
  // A touching pair of colliders in one step; a has the lower handle index.
  struct PairState {
    uint64_t key = 0;
    Ref<Collider> a, b;
    bool trigger = false;
    uint32_t start = 0, count = 0;      // contacts, seen from a
    Vector3 relativeVelocity{0, 0, 0};  // b's velocity minus a's
  };

  enum class Phase : uint8_t { Enter, Stay, Exit };

  struct Event {
    PairState pair;
    Phase phase;
  };

  struct Found {
    uint64_t key;
    int manifold;
    bool swap;  // a is the manifold's body 1
    bool trigger;
    Collider* a;
    Collider* b;
    Body* bodyA;
    Body* bodyB;
  };

  template <class F>
  void SendTo(GameObject* go, const Collider& other, bool trigger, const char* hook, F&& f);
  void Deliver(Phase phase, const PairState& ps, Collider& self, Collider& other, bool selfIsA);

  World& world_;
  std::vector<PairState> pairs_, nextPairs_;  // touching now, sorted by key
  std::vector<ContactPoint> contacts_, flipped_;
  std::vector<Found> found_;
  std::vector<Event> events_;
};

}  // namespace sw::physics_detail
