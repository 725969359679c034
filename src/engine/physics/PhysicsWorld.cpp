#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "engine/physics/ContactDispatch.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsTypes.h"

namespace sw {

using physics_detail::Body;
using physics_detail::IgnoreKey;
using physics_detail::Kind;
using physics_detail::MakeIgnoreKey;

namespace {

// Our objects carry their material's combine modes in Bullet's second user index, under this
// tag; contacts with anything else (another Bullet world in the process) combine as Bullet does.
constexpr int kMaterialTag = 0x4d500000, kTagMask = 0x7ff00000;
// Contacts sliding slower than this hold by static friction.
constexpr float kHoldSpeed = 0.1f;  // [m/s]

bool Ours(const btCollisionObject* o) {
  return (o->getUserIndex2() & kTagMask) == kMaterialTag;
}
CombineMode FrictionMode(const btCollisionObject* o) {
  return static_cast<CombineMode>(o->getUserIndex2() & 3);
}
CombineMode BounceMode(const btCollisionObject* o) {
  return static_cast<CombineMode>((o->getUserIndex2() >> 2) & 3);
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  if (!Ours(a) || !Ours(b)) return btManifoldResult::calculateCombinedFriction(a, b);
  return PhysicsMaterial::Combine(a->getFriction(), FrictionMode(a), b->getFriction(),
                                  FrictionMode(b));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  if (!Ours(a) || !Ours(b)) return btManifoldResult::calculateCombinedRestitution(a, b);
  return PhysicsMaterial::Combine(a->getRestitution(), BounceMode(a), b->getRestitution(),
                                  BounceMode(b));
}

btVector3 VelocityAt(const btCollisionObject* o, const btVector3& p) {
  const btRigidBody* r = btRigidBody::upcast(o);
  return r ? r->getVelocityInLocalPoint(p - r->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

Body* BodyOf(const btCollisionObject* o) {
  return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

// Inside a compound Bullet reports the child index as the triangle index.
int RayHitChild(const btCollisionWorld::LocalRayResult& r) {
  return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
}
Collider* RayHitCollider(const btCollisionWorld::LocalRayResult& r) {
  return BodyOf(r.m_collisionObject)->ColliderAt(RayHitChild(r));
}

// Bullet has one friction coefficient. Where a material holds harder than it slides, contacts
// that barely slide take the static value instead (objects flagged with a custom material).
bool HoldingFriction(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
  const btCollisionObject* a = w0->getCollisionObject();
  const btCollisionObject* b = w1->getCollisionObject();
  if (!Ours(a) || !Ours(b)) return false;
  btVector3 slip =
      VelocityAt(a, cp.getPositionWorldOnA()) - VelocityAt(b, cp.getPositionWorldOnB());
  slip -= cp.m_normalWorldOnB * slip.dot(cp.m_normalWorldOnB);
  if (slip.length2() >= kHoldSpeed * kHoldSpeed) return false;
  cp.m_combinedFriction = PhysicsMaterial::Combine(BodyOf(a)->staticFriction, FrictionMode(a),
                                                   BodyOf(b)->staticFriction, FrictionMode(b));
  return true;
}

// Pairs go through our own filter, so Bullet's group on each proxy is free to carry what queries
// filter on without visiting the body: the colliders' layers (none for a body without colliders).
// Every mask is open: Bullet tests group against mask in its own sweeps and ray callbacks before
// it asks ours, and a closed mask would hide bodies from them.
constexpr int kOpenMask = -1;

// Bullet damps by v *= (1 - d)^dt; this d gives the v *= 1 - drag dt that scenes are tuned for.
float DampingFor(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  const float keep = 1.0f - drag * dt;
  if (keep <= 0) return 1;
  return 1.0f - std::pow(keep, 1.0f / dt);
}

// Ignored pairs kept before those of destroyed colliders are first looked for.
constexpr size_t kIgnoredPurgeMin = 256;

}  // namespace

// Continuous bodies are swept by a ray of ours after the step (SweepContinuous), not by
// Bullet, whose predictive contacts would integrate every body once more to look for them.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Each moving body keeps its place in the list of moving bodies (in its third user index), so
  // that leaving it is the swap with the last that Bullet's own removal ends in, without the
  // search through thousands that comes first there.
  void addRigidBody(btRigidBody* body, int group, int mask) override {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (m_nonStaticRigidBodies.size() > before) body->setUserIndex3(before);
  }
  void removeRigidBody(btRigidBody* body) override {
    const int i = body->getUserIndex3();
    const int last = m_nonStaticRigidBodies.size() - 1;
    if (i < 0 || i > last || m_nonStaticRigidBodies[i] != body) {
      btDiscreteDynamicsWorld::removeRigidBody(body);
      return;
    }
    m_nonStaticRigidBodies.swap(i, last);
    m_nonStaticRigidBodies.pop_back();
    if (i < last) m_nonStaticRigidBodies[i]->setUserIndex3(i);
    body->setUserIndex3(-1);
    btCollisionWorld::removeCollisionObject(body);
  }

 protected:
  void createPredictiveContacts(btScalar) override {}

  // Bullet also predicts each body's pose here, for continuous collision and predictive
  // contacts, both of which are off (integrateTransforms works out the pose itself). Damping that
  // is a multiplication by one is left out as well: most bodies here are rounds without drag.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      if (body->getLinearDamping() == 0 &&
          (body->getAngularDamping() == 0 || body->getAngularVelocity().isZero()))
        continue;
      body->applyDamping(timeStep);
    }
  }
};

struct PhysicsWorld::Impl {
  class Dispatcher : public btCollisionDispatcher {
   public:
    Dispatcher(btCollisionConfiguration* c, Impl* impl) : btCollisionDispatcher(c), impl_(impl) {}
    // Layer and ignore changes apply to pairs that already overlap, too.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
      if (!btCollisionDispatcher::needsCollision(a, b)) return false;
      const Body* x = BodyOf(a);
      const Body* y = BodyOf(b);
      return x && y && impl_->ShouldPair(*x, *y);
    }

   private:
    Impl* impl_;
  };

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const Body* x = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      const Body* y = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      return x && y && impl->ShouldPair(*x, *y);
    }
  };

  explicit Impl(World& w) : world(w), dispatcher(&config, this) {
    filter.impl = this;
    dyn.getPairCache()->setOverlapFilterCallback(&filter);
    dyn.setGravity(ToBt(gravity));
    // Sleeping and static bodies keep their boxes; moved ones are updated by hand.
    dyn.setForceUpdateAllAabbs(false);
    // Pairs found once a step, the whole moving tree against itself and the still one, rather
    // than each moved body against both as it moves: most bodies here move every step.
    broadphase.m_deferedcollide = true;
    // No box spans the last step's motion: continuous bodies are swept by rays of ours.
    dyn.getDispatchInfo().m_useContinuous = false;
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), ~0u);
    queryObject.setCollisionShape(&querySphere);
    // A busy scene's first crowded step would otherwise grow these mid-play.
    RegisterPhysicsTypes();
    gCalculateCombinedFrictionCallback = CombinedFriction;
    gCalculateCombinedRestitutionCallback = CombinedRestitution;
    gContactAddedCallback = HoldingFriction;
  }

  ~Impl() {
    for (auto& b : bodies) {
      RemoveFromWorld(*b);
      for (Collider* c : b->colliders) c->body_ = nullptr;
      if (b->rb && b->isRigid()) b->rb->body_ = nullptr;
    }
    bodies.clear();
  }

  World& world;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
  Vector3 gravity{0, -9.81f, 0};
  float lastDt = 0.02f;

  // World settings: from the scene's PhysicsSettings, else these.
  struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    std::shared_ptr<const PhysicsMaterial> material;  // none: builtInMaterial
    bool sleeping = true;
    float sleepVelocity = 0.8f;         // [m/s]
    float sleepAngularVelocity = 1.0f;  // [rad/s]
    int solverIterations = 10;
  };
  const std::shared_ptr<const PhysicsMaterial> builtInMaterial =
      std::make_shared<PhysicsMaterial>();
  Ref<PhysicsSettings> settingsSource;
  Settings settings;

  // Bodies that each know their place in it, so that one leaves without a search: a busy
  // fight makes and ends dozens of bodies a frame among thousands.
  struct Roster {
    std::vector<Body*> items;
    void Add(Body& b, int Body::*slot) {
      if (b.*slot >= 0) return;
      b.*slot = static_cast<int>(items.size());
      items.push_back(&b);
    }
    void Remove(Body& b, int Body::*slot) {
      const int i = b.*slot;
      if (i < 0) return;
      Body* last = items.back();
      items[i] = last;
      last->*slot = i;
      items.pop_back();
      b.*slot = -1;
    }
  };

  std::vector<std::unique_ptr<Body>> bodies;
  std::vector<Body*> dirty;
  Roster triggers;  // follow the nearest rigidbody
  Roster sweepers;  // continuous dynamic bodies
  // Bodies whose layers and hearing are to be read again: made, joined or split, or an object
  // of theirs changed its components or layer.
  std::vector<Body*> stale;
  int hearingBodies = 0;
  uint64_t restVersion = ~uint64_t{0};  // Transform::anyVersion() before the last write-back
  bool anyAwake = true;                 // some body at the step's start could move or wake others
  std::vector<Collider*> reassign;
  uint32_t layerMatrix[32];
  std::vector<IgnoreKey> ignored;  // sorted
  size_t ignoredPurgeAt = kIgnoredPurgeMin;

  physics_detail::ContactDispatch contacts{world};

  btSphereShape querySphere{1.0f};
  btCollisionObject queryObject;

  // ------------------------------------------------------------------------------------------
  // Pair rules

  bool IsIgnored(const Collider& a, const Collider& b) const {
    return std::binary_search(ignored.begin(), ignored.end(), MakeIgnoreKey(a, b));
  }

  bool AllIgnored(const Body& a, const Body& b) const {
    for (const Collider* x : a.colliders)
      for (const Collider* y : b.colliders)
        if (!IsIgnored(*x, *y)) return false;
    return true;
  }

  bool ShouldPair(const Body& a, const Body& b) const {
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (a.kind != Kind::Dynamic && b.kind != Kind::Dynamic) {
      // Without a dynamic side only triggers meet, and only when one side has a rigidbody.
      const bool trigger = a.kind == Kind::Trigger || b.kind == Kind::Trigger;
      if (!trigger || (!a.rb && !b.rb)) return false;
    }
    if (a.rb && a.rb == b.rb) return false;
    if (!(layerMatrix[a.layer] & (1u << b.layer))) return false;
    if (!ignored.empty() && AllIgnored(a, b)) return false;
    return true;
  }

  // ------------------------------------------------------------------------------------------
  // Bodies

  Body* NewBody(Kind kind, Transform* t) {
    auto b = std::make_unique<Body>();
    b->kind = kind;
    b->transform = t;
    b->index = bodies.size();
    b->world = &dyn;
    bodies.push_back(std::move(b));
    Body& made = *bodies.back();
    stale.push_back(&made);
    if (kind == Kind::Trigger) triggers.Add(made, &Body::triggerSlot);
    t->Watch(made);
    return &made;
  }

  void MarkStale(Body& b) {
    if (b.stale) return;
    b.stale = true;
    stale.push_back(&b);
  }

  void MarkDirty(Body& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirty.push_back(&b);
  }

  void RemoveFromWorld(Body& b) {
    if (!b.inWorld) return;
    if (b.isRigid())
      dyn.removeRigidBody(b.rigid());
    else
      dyn.removeCollisionObject(b.object.get());
    b.inWorld = false;
  }

  void AddToWorld(Body& b) {
    if (b.inWorld || !b.object) return;
    const int group = b.colliders.empty() ? 0 : static_cast<int>(b.layerBits);
    if (b.isRigid())
      dyn.addRigidBody(b.rigid(), group, kOpenMask);
    else
      dyn.addCollisionObject(b.object.get(), group, kOpenMask);
    b.inWorld = true;
  }

  void DestroyBody(Body* b) {
    RemoveFromWorld(*b);
    if (b->dirty) std::erase(dirty, b);
    if (b->stale) std::erase(stale, b);
    hearingBodies -= b->hearsContacts || b->hearsTriggers;
    b->transform->Unwatch(*b);
    triggers.Remove(*b, &Body::triggerSlot);
    sweepers.Remove(*b, &Body::sweepSlot);
    const size_t i = b->index;
    if (i + 1 != bodies.size()) {
      std::swap(bodies[i], bodies.back());
      bodies[i]->index = i;
    }
    bodies.pop_back();
  }

  static Rigidbody* NearestRigidbody(const Collider& c) {
    for (Transform* t = c.transform(); t; t = t->parent())
      for (const auto& comp : t->gameObject()->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
  }

  void Attach(Collider& c, Body& b) {
    b.colliders.push_back(&c);
    c.body_ = &b;
    MarkStale(b);
    MarkDirty(b);
  }

  void Detach(Collider& c) {
    Body* b = c.body_;
    if (!b) return;
    MarkStale(*b);
    std::erase(b->colliders, &c);
    c.body_ = nullptr;
    if (b->isRigid())
      MarkDirty(*b);
    else
      DestroyBody(b);
  }

  void Place(Collider& c) {
    if (c.isTrigger) {
      Body* b = NewBody(Kind::Trigger, c.transform());
      b->rb = NearestRigidbody(c);
      Attach(c, *b);
    } else if (Rigidbody* rb = NearestRigidbody(c)) {
      Attach(c, *rb->body_);
    } else {
      Attach(c, *NewBody(Kind::Static, c.transform()));
    }
  }

  // Pose of a collider's shape: its transform's, moved to the centre.
  static btTransform ColliderPose(const Collider& c) {
    const Transform* t = c.transform();
    return btTransform(ToBt(t->rotation()), ToBt(t->TransformPoint(c.center)));
  }

  static void FillKey(const Collider& c, const Body& b, Collider::ShapeKey& k) {
    k.fill(0);
    c.FillShapeParams(k.data());
    k[8] = c.isTrigger ? 1.0f : 0.0f;
    k[9] = c.center.x;
    k[10] = c.center.y;
    k[11] = c.center.z;
    const Vector3 s = c.transform()->lossyScale();
    k[12] = s.x;
    k[13] = s.y;
    k[14] = s.z;
    if (b.isRigid() && c.transform() != b.transform) {
      // Children of a rigidbody may be moved within it by hand.
      const Transform* t = c.transform();
      const Quaternion inv = glm::inverse(b.transform->rotation());
      const Vector3 p = inv * (t->position() - b.transform->position());
      const Quaternion q = inv * t->rotation();
      k[15] = p.x;
      k[16] = p.y;
      k[17] = p.z;
      k[18] = q.x;
      k[19] = q.y;
      k[20] = q.z;
      k[21] = q.w;
    }
  }

  void ApplyRigidSettings(Body& b, float dt, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody* body = b.rigid();
    if (b.kind != Kind::Dynamic || !body) return;
    if (force || rb.mass != b.mass) {
      b.mass = rb.mass;
      const float m = std::max(rb.mass, 1e-6f);
      btVector3 inertia(0, 0, 0);
      body->getCollisionShape()->calculateLocalInertia(m, inertia);
      body->setMassProps(m, inertia);
      body->updateInertiaTensor();
      // A body that turns alike about every axis (a sphere: every round) feels no gyroscopic
      // torque; Bullet would still work it out for it every step.
      const bool even = inertia.x() == inertia.y() && inertia.y() == inertia.z();
      body->setFlags(even ? body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                          : body->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dragDt) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      b.dragDt = dt;
      body->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    }
    if (force || rb.useGravity != b.useGravity) {
      b.useGravity = rb.useGravity;
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    }
    if (force || rb.continuous != b.continuous) {
      // Swept along its path after each step (SweepContinuous), so that a fast small body (a
      // round) strikes what lies between two steps instead of passing through it.
      b.continuous = rb.continuous;
      btVector3 lo, hi;
      body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 size = hi - lo;
      b.sweepReach = 0.5f * std::min({size.x(), size.y(), size.z()});
      if (rb.continuous)
        sweepers.Add(b, &Body::sweepSlot);
      else
        sweepers.Remove(b, &Body::sweepSlot);
    }
    const int flags = rb.effectiveConstraints();
    if (force || flags != b.constraints) {
      b.constraints = flags;
      namespace C = RigidbodyConstraints;
      auto keep = [&](int bit) { return (flags & bit) ? 0.0f : 1.0f; };
      body->setLinearFactor(
          btVector3(keep(C::FreezePositionX), keep(C::FreezePositionY), keep(C::FreezePositionZ)));
      body->setAngularFactor(
          btVector3(keep(C::FreezeRotationX), keep(C::FreezeRotationY), keep(C::FreezeRotationZ)));
    }
  }

  void Rebuild(Body& b) {
    b.dirty = false;
    // A rebuild keeps the motion and the forces gathered for the coming step.
    btVector3 linear(0, 0, 0), angular(0, 0, 0), force(0, 0, 0), torque(0, 0, 0);
    bool sleeping = false;
    if (b.object && b.kind == Kind::Dynamic) {
      linear = b.rigid()->getLinearVelocity();
      angular = b.rigid()->getAngularVelocity();
      force = b.rigid()->getTotalForce();
      torque = b.rigid()->getTotalTorque();
      sleeping = b.rigid()->getActivationState() == ISLAND_SLEEPING;
    }
    RemoveFromWorld(b);
    b.object.reset();
    b.compound.reset();
    b.shapes.clear();
    if (b.isRigid()) b.kind = b.rb->isKinematic ? Kind::Kinematic : Kind::Dynamic;
    sweepers.Remove(b, &Body::sweepSlot);  // the dynamic settings below put it back

    Transform* t = b.transform;
    b.lastPos = t->position();
    b.lastRot = t->rotation();
    b.layer = b.rb && b.isRigid() ? b.rb->gameObject()->layer() : t->gameObject()->layer();
    b.layer &= 31;

    if (!b.isRigid()) {
      if (b.colliders.empty()) return;
      Collider& c = *b.colliders[0];
      btCollisionShape* shape = AddShape(b, c, c.transform()->lossyScale(), false);
      if (!shape) return;
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape);
      obj->setWorldTransform(ColliderPose(c));
      if (b.kind == Kind::Trigger) {
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj->forceActivationState(DISABLE_DEACTIVATION);
      } else if (b.moving) {
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        obj->forceActivationState(DISABLE_DEACTIVATION);
      } else {
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        obj->setActivationState(ISLAND_SLEEPING);
      }
      b.object = std::move(obj);
      FillKey(c, b, c.key_);
    } else {
      b.kind = b.rb->isKinematic ? Kind::Kinematic : Kind::Dynamic;
      const btTransform origin(ToBt(b.lastRot), ToBt(b.lastPos));
      const btTransform inverse = origin.inverse();
      btCollisionShape* shape = nullptr;
      const bool single = b.colliders.size() == 1 && b.colliders[0]->transform() == t &&
                          b.colliders[0]->center == Vector3(0, 0, 0);
      if (single) {
        Collider& c = *b.colliders[0];
        shape = AddShape(b, c, t->lossyScale(), true);
      } else if (!b.colliders.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
        for (Collider* c : b.colliders) {
          btCollisionShape* s = AddShape(b, *c, c->transform()->lossyScale(), true);
          if (!s) b.shapes.emplace_back(s = new btEmptyShape());
          b.compound->addChildShape(inverse * ColliderPose(*c), s);
        }
        shape = b.compound.get();
      }
      if (!shape) {
        // Still falls and takes forces; its filter keeps it out of every pair and query.
        shape = new btSphereShape(0.5f);
        b.shapes.emplace_back(shape);
      }
      const float mass = b.kind == Kind::Kinematic ? 0.0f : std::max(b.rb->mass, 1e-6f);
      btVector3 inertia(0, 0, 0);
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = origin;
      auto body = std::make_unique<btRigidBody>(info);
      if (b.kind == Kind::Kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
      }
      b.object = std::move(body);
      if (b.kind == Kind::Dynamic) {
        ApplyRigidSettings(b, lastDt, true);
        b.rigid()->setLinearVelocity(linear);
        b.rigid()->setAngularVelocity(angular);
        b.rigid()->applyCentralForce(force);
        b.rigid()->applyTorque(torque);
        if (sleeping) b.rigid()->setActivationState(ISLAND_SLEEPING);
        ApplySleep(b);
        b.preVelocity = FromBt(linear);
        b.wasActive = !sleeping;
      }
      for (Collider* c : b.colliders) FillKey(*c, b, c->key_);
    }
    b.layerBits = 0;
    for (Collider* c : b.colliders) b.layerBits |= 1u << (c->gameObject()->layer() & 31);
    b.object->setUserPointer(&b);
    ApplyMaterial(b);
    b.single = !b.compound && !b.colliders.empty() ? b.colliders[0] : nullptr;
    b.singleObject = b.single ? b.single->gameObject() : nullptr;
    b.chainVersion = ChainVersion(t);
    anyAwake = true;
    AddToWorld(b);
  }

  // Colliders alike (one type, the same shape values and scale) whose shape follows from those
  // alone are one shape, shared by their bodies: Bullet only reads a shape, and a thousand rounds
  // in flight then read one instead of a thousand.
  using SharedShapeKey = std::pair<const TypeRecord*, std::array<uint32_t, 13>>;
  std::map<SharedShapeKey, std::weak_ptr<btCollisionShape>> sharedShapes;
  static constexpr size_t kSharedShapesKept = 64;  // kinds remembered before the gone are dropped

  // The shape of collider c at a scale, owned by the body (with the others sharing it).
  btCollisionShape* AddShape(Body& b, const Collider& c, const Vector3& scale, bool convexOnly) {
    if (!c.SharesShapes()) {
      btCollisionShape* made = c.CreateShape(scale, convexOnly);
      if (made) b.shapes.emplace_back(made);
      return made;
    }
    float values[13] = {};
    c.FillShapeParams(values);
    values[8] = scale.x;
    values[9] = scale.y;
    values[10] = scale.z;
    values[11] = convexOnly ? 1.0f : 0.0f;
    SharedShapeKey key{c.type(), {}};
    std::memcpy(key.second.data(), values, sizeof values);
    std::weak_ptr<btCollisionShape>& slot = sharedShapes[key];
    std::shared_ptr<btCollisionShape> shape = slot.lock();
    if (!shape) {
      shape.reset(c.CreateShape(scale, convexOnly));
      if (!shape) return nullptr;
      slot = shape;
      if (sharedShapes.size() > kSharedShapesKept)
        std::erase_if(sharedShapes, [](const auto& kv) { return kv.second.expired(); });
    }
    b.shapes.push_back(shape);
    return shape.get();
  }

  void RebuildDirty() {
    if (dirty.empty()) return;
    // isTrigger is usually set right after AddComponent placed the collider: move it now.
    for (const Body* b : dirty)
      for (Collider* c : b->colliders)
        if (c->isTrigger != (b->kind == Kind::Trigger)) reassign.push_back(c);
    for (Collider* c : reassign) {
      Detach(*c);
      Place(*c);
    }
    reassign.clear();
    for (size_t i = 0; i < dirty.size(); ++i)
      if (dirty[i]->dirty) Rebuild(*dirty[i]);
    dirty.clear();
  }

  // ------------------------------------------------------------------------------------------
  // Transforms to Bullet

  // beforeStep: the step that follows updates the boxes of every body that can move (they are
  // all awake), so the broadphase need not be told twice.
  void SyncPose(Body& b, bool beforeStep = false) {
    if (!b.object) return;
    const Transform* t = b.transform;
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (p == b.lastPos && q == b.lastRot) return;
    b.lastPos = p;
    b.lastRot = q;
    btCollisionObject* o = b.object.get();
    switch (b.kind) {
      case Kind::Static:
        if (!b.moving) {
          // Moved by hand: from now on it is a kinematic obstacle that wakes what it touches.
          b.moving = true;
          o->setCollisionFlags((o->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
          o->forceActivationState(DISABLE_DEACTIVATION);
        }
        [[fallthrough]];
      case Kind::Trigger:
        o->setWorldTransform(ColliderPose(*b.colliders[0]));
        break;
      case Kind::Kinematic:
        o->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
        break;
      case Kind::Dynamic: {
        const btTransform x(ToBt(q), ToBt(p));
        o->setWorldTransform(x);
        o->setInterpolationWorldTransform(x);
        o->activate(true);
        break;
      }
    }
    if (b.inWorld && !beforeStep) dyn.updateSingleAabb(o);
  }

  // Layers and who hears contacts, for the bodies whose objects changed since the last look.
  void RefreshStructure() {
    for (size_t i = 0; i < stale.size(); ++i) {
      Body& b = *stale[i];
      b.stale = false;
      hearingBodies -= b.hearsContacts || b.hearsTriggers;
      const GameObject* owner = b.isRigid() ? b.rb->gameObject() : b.transform->gameObject();
      b.layer = owner->layer() & 31;
      b.layerBits = 0;
      b.hearsContacts = b.hearsTriggers = false;
      auto listen = [&b](const GameObject* go) {
        for (const auto& comp : go->components())
          if (const TypeRecord* type = comp->type()) {
            b.hearsContacts |= type->hooks.collision;
            b.hearsTriggers |= type->hooks.trigger;
          }
      };
      for (Collider* c : b.colliders) {
        b.layerBits |= 1u << (c->gameObject()->layer() & 31);
        listen(c->gameObject());
      }
      if (b.rb && (b.colliders.empty() || b.rb->gameObject() != b.colliders[0]->gameObject()))
        listen(b.rb->gameObject());
      hearingBodies += b.hearsContacts || b.hearsTriggers;
      if (btBroadphaseProxy* p = b.inWorld ? b.object->getBroadphaseHandle() : nullptr)
        p->m_collisionFilterGroup = b.colliders.empty() ? 0 : static_cast<int>(b.layerBits);
    }
    stale.clear();
  }

  // ------------------------------------------------------------------------------------------
  // Materials and world settings

  // A body rubs like its first collider that names a material; the others follow it (Bullet
  // has one material per object).
  const PhysicsMaterial* MaterialOf(const Body& b) const {
    for (const Collider* c : b.colliders)
      if (c->material) return c->material.get();
    return settings.material ? settings.material.get() : builtInMaterial.get();
  }

  void ApplyMaterial(Body& b) {
    b.material = settings.material ? settings.material : builtInMaterial;
    for (const Collider* c : b.colliders)
      if (c->material) {
        b.material = c->material;
        break;
      }
    const PhysicsMaterial* m = b.material.get();
    btCollisionObject* o = b.object.get();
    if (!o) return;
    o->setFriction(m->dynamicFriction);
    o->setRestitution(m->bounciness);
    o->setUserIndex2(kMaterialTag | static_cast<int>(m->frictionCombine) |
                     static_cast<int>(m->bounceCombine) << 2);
    b.staticFriction = m->staticFriction;
    int flags = o->getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (m->staticFriction != m->dynamicFriction)
      flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    o->setCollisionFlags(flags);
  }

  void ApplySleep(Body& b) {
    if (b.kind != Kind::Dynamic || !b.object) return;
    btRigidBody* r = b.rigid();
    r->setSleepingThresholds(settings.sleepVelocity, settings.sleepAngularVelocity);
    if (!settings.sleeping)
      r->forceActivationState(DISABLE_DEACTIVATION);
    else if (r->getActivationState() == DISABLE_DEACTIVATION)
      r->forceActivationState(ACTIVE_TAG);
  }

  void Apply(const Settings& next) {
    if (next.gravity != settings.gravity) SetGravity(next.gravity);
    const bool material = next.material != settings.material;
    const bool sleep = next.sleeping != settings.sleeping ||
                       next.sleepVelocity != settings.sleepVelocity ||
                       next.sleepAngularVelocity != settings.sleepAngularVelocity;
    settings = next;
    dyn.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    for (auto& b : bodies) {
      if (material) ApplyMaterial(*b);
      if (sleep) ApplySleep(*b);
    }
  }

  void ReadSettings(const PhysicsSettings& s) {
    Settings next;
    next.gravity = s.gravity;
    next.material = s.defaultMaterial;
    next.sleeping = s.sleeping;
    next.sleepVelocity = std::max(0.0f, s.sleepVelocity);
    next.sleepAngularVelocity = std::max(0.0f, s.sleepAngularVelocity) * kDeg2Rad;
    next.solverIterations = s.solverIterations;
    if (next.gravity != settings.gravity || next.material != settings.material ||
        next.sleeping != settings.sleeping || next.sleepVelocity != settings.sleepVelocity ||
        next.sleepAngularVelocity != settings.sleepAngularVelocity ||
        next.solverIterations != settings.solverIterations)
      Apply(next);
  }

  void SetGravity(const Vector3& g) {
    gravity = g;
    dyn.setGravity(ToBt(g));
    for (auto& b : bodies)
      if (b->kind == Kind::Dynamic && b->object && b->useGravity) {
        b->rigid()->setGravity(ToBt(g));
        b->object->activate(true);
      }
  }

  // Asleep in Bullet: a sleeping dynamic body, or a static collider never moved by hand.
  static bool Resting(const Body& b) {
    if (!b.object) return false;
    if (b.kind == Kind::Dynamic) return !b.object->isActive();
    return b.kind == Kind::Static && !b.moving;
  }

  // Rigidbody and collider settings changed since the body was built.
  void CheckSettings(Body& b, float dt) {
    if (b.isRigid()) {
      const Kind want = b.rb->isKinematic ? Kind::Kinematic : Kind::Dynamic;
      if (want != b.kind) {
        b.kind = want;
        MarkDirty(b);
      } else {
        ApplyRigidSettings(b, dt, false);
      }
    }
    if (MaterialOf(b) != b.material.get()) ApplyMaterial(b);
    Collider::ShapeKey key;
    for (Collider* c : b.colliders) {
      FillKey(*c, b, key);
      // Bitwise: cheaper than comparing 24 floats one by one, and a NaN field matches itself.
      if (std::memcmp(key.data(), c->key_.data(), sizeof key) == 0) continue;
      if (c->isTrigger != (b.kind == Kind::Trigger))
        reassign.push_back(c);
      else
        MarkDirty(b);
    }
  }

  void Sync(Body& b, bool beforeStep) {
    // Unmoved since the last sync or write-back: Bullet holds the pose already.
    if (const uint64_t v = ChainVersion(b.transform); v != b.chainVersion) {
      SyncPose(b, beforeStep);
      b.chainVersion = v;
    }
    if (b.kind == Kind::Dynamic && b.object) {
      // For the relative velocity of contacts, when anyone hears them.
      if (hearingBodies > 0) b.preVelocity = FromBt(b.rigid()->getLinearVelocity());
      b.wasActive = b.object->isActive();
      anyAwake |= b.wasActive;
    } else if (b.kind == Kind::Kinematic || b.moving) {
      anyAwake = true;  // pushes, and wakes what it touches
    }
  }

  // Before a step. A body Bullet has asleep costs one look: settings changed on it apply when
  // it wakes, and a move by hand wakes it.
  void SyncAll(float dt, bool beforeStep) {
    // Every body is looked at below: the moves listed since the last query are caught up too.
    world.DropMovedTransforms();
    if (settingsSource) ReadSettings(*settingsSource);
    RefreshStructure();
    const bool handMoves = Transform::anyVersion() != restVersion;
    anyAwake = false;
    for (auto& bp : bodies) {
      Body& b = *bp;
      if (Resting(b)) {
        b.wasActive = false;
        if (!handMoves || ChainVersion(b.transform) == b.chainVersion) continue;
      }
      CheckSettings(b, dt);
      if (!b.dirty) Sync(b, beforeStep);
    }
    for (Collider* c : reassign) {
      Detach(*c);
      Place(*c);
    }
    reassign.clear();
    RebuildDirty();
    RefreshStructure();
  }

  // Grows with every change of the transform or of any parent above it.
  static uint64_t ChainVersion(const Transform* t) {
    uint64_t v = 0;
    for (; t; t = t->parent()) v += t->version();
    return v;
  }

  // Bodies whose transforms moved since the last query or step. Dynamic bodies keep to the
  // step: a move by hand reaches Bullet with the step that follows it.
  void SyncForQuery() {
    RebuildDirty();
    RefreshStructure();
    world.TakeMovedWatches([this](TransformWatch& w) {
      Body& b = static_cast<Body&>(w);
      if (b.kind == Kind::Dynamic) return;
      // A static collider moved by hand for the first time becomes kinematic here; its
      // version then stands for the pose Bullet holds.
      if (b.kind == Kind::Static && !b.moving) b.chainVersion = ChainVersion(b.transform);
      SyncPose(b);
    });
  }

  // A continuous body that moved farther than half its width in the step is swept with a ray
  // along that path. On a hit it is set back to just short of the point struck, sunk in
  // enough that the next step finds the contact and stops it; what lies behind stays unhit.
  struct SweepCallback : btCollisionWorld::ClosestRayResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Impl& m, const Body& self)
        : ClosestRayResultCallback(from, to), impl(m), body(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const Body* other = BodyOf(o);
      return o->hasContactResponse() && other && other != &body && impl.ShouldPair(body, *other);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // Colliders told to ignore this body's are no wall to it.
      if (const Collider* c = impl.ignored.empty() ? nullptr : RayHitCollider(r))
        for (const Collider* mine : body.colliders)
          if (impl.IsIgnored(*mine, *c)) return m_closestHitFraction;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    const Impl& impl;
    const Body& body;
  };

  void SweepContinuous() {
    for (Body* b : sweepers.items) {
      btCollisionObject* o = b->object.get();
      if (!o || !b->inWorld || !o->isActive()) continue;
      const btVector3 from = ToBt(b->sweepFrom);
      const btVector3 to = o->getWorldTransform().getOrigin();
      const btVector3 path = to - from;
      const float length = path.length();
      if (!(length > b->sweepReach)) continue;
      SweepCallback cb(from, to, *this, *b);
      dyn.rayTest(from, to, cb);
      if (!cb.hasHit()) continue;
      const float reach = std::max(0.0f, cb.m_closestHitFraction * length - 0.5f * b->sweepReach);
      btTransform x = o->getWorldTransform();
      x.setOrigin(from + path * (reach / length));
      o->setWorldTransform(x);
      o->setInterpolationWorldTransform(x);
      dyn.updateSingleAabb(o);
    }
  }

  // Poses of the bodies Bullet moved. With nothing awake at the start nothing can have moved.
  void WriteBack() {
    restVersion = Transform::anyVersion();
    if (!anyAwake) return;
    for (auto& bp : bodies) {
      Body& b = *bp;
      if (b.kind != Kind::Dynamic || !b.object) continue;
      if (!b.wasActive && !b.object->isActive()) continue;
      const btTransform& x = b.object->getWorldTransform();
      Transform* t = b.transform;
      // Queries leave dynamic bodies to the step, so only what rides on one needs the move.
      t->SetPoseFromWatch(FromBt(x.getOrigin()), FromBt(x.getRotation()));
      // Read back: the transform may round what it stores, and that is what a later move is
      // compared against.
      b.lastPos = t->position();
      b.lastRot = t->rotation();
      b.chainVersion = ChainVersion(t);
    }
  }
};

// ---------------------------------------------------------------------------------------------

namespace {
const World* lastWorld = nullptr;
PhysicsWorld* lastPhysics = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}

PhysicsWorld::~PhysicsWorld() {
  if (lastPhysics == this) {
    lastWorld = nullptr;
    lastPhysics = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (lastWorld != &world || !lastPhysics) {
    lastPhysics = &world.Get<PhysicsWorld>();
    lastWorld = &world;
  }
  return *lastPhysics;
}

void PhysicsWorld::FixedStep(float dt) {
  Impl& m = *impl_;
  if (!(dt > 0)) return;
  m.lastDt = dt;
  m.SyncAll(dt, true);
  for (Body* b : m.sweepers.items)
    b->sweepFrom = FromBt(b->object->getWorldTransform().getOrigin());
  // maxSubSteps 0: exactly one internal step of dt, forces cleared after it.
  m.dyn.stepSimulation(dt, 0, dt);
  m.SweepContinuous();
  m.WriteBack();
  m.contacts.Collect(m.dispatcher, m.hearingBodies, m.ignored);
  m.contacts.Dispatch();
}

void PhysicsWorld::EndFrame() {
  DebugDraw::EndFrame(impl_->world.time().time);
}

Vector3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->SetGravity(g);
}

void PhysicsWorld::UseSettings(PhysicsSettings* s) {
  impl_->settingsSource = s;
  if (s) impl_->ReadSettings(*s);
}

void PhysicsWorld::DropSettings(PhysicsSettings* s) {
  if (impl_->settingsSource.get() != s) return;
  impl_->settingsSource = nullptr;
  impl_->Apply(Impl::Settings());
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncAll(impl_->lastDt, false);
}

size_t PhysicsWorld::bodyCount() const {
  return impl_->bodies.size();
}

size_t PhysicsWorld::pairCount() const {
  return impl_->contacts.pairCount();
}

void PhysicsWorld::Flush() {
  impl_->RebuildDirty();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

bool Accepts(const btBroadphaseProxy* p, int layerMask, QueryTriggers triggers) {
  if (triggers == QueryTriggers::Ignore &&
      !static_cast<const btCollisionObject*>(p->m_clientObject)->hasContactResponse())
    return false;
  return (static_cast<uint32_t>(layerMask) & static_cast<uint32_t>(p->m_collisionFilterGroup)) != 0;
}

bool ColliderInMask(const Collider* c, int layerMask) {
  return c && (static_cast<uint32_t>(layerMask) & (1u << (c->gameObject()->layer() & 31))) != 0;
}

constexpr size_t kQueryReserve = 32;

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(const Vector3& from, const Vector3& direction, float maxDistance, int layerMask,
              QueryTriggers queryTriggers, std::vector<RaycastHit>* every)
      : mask(layerMask),
        triggers(queryTriggers),
        all(every),
        origin(from),
        dir(direction),
        length(std::min(maxDistance, kMaxRayLength)) {}

  void Cast(btCollisionWorld& world) {
    world.rayTest(ToBt(origin), ToBt(origin + dir * length), *this);
  }

  int mask = kAllLayers;
  QueryTriggers triggers = QueryTriggers::Ignore;
  std::vector<RaycastHit>* all = nullptr;  // every collider, or only the nearest
  Vector3 origin{0, 0, 0}, dir{0, 0, 0};
  float length = 0;
  // The nearest hit so far; which collider it is gets looked up once, at the end.
  const btCollisionObject* nearest = nullptr;
  int nearestChild = 0;
  btVector3 nearestNormal{0, 1, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, mask, triggers);
  }

  RaycastHit MakeHit(const btCollisionObject* o, int child, float fraction,
                     const btVector3& normal) const {
    RaycastHit hit;
    hit.distance = fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = Normalized(FromBt(normal));
    const Body* b = BodyOf(o);
    if (b->single) {  // its transform is the body's
      hit.collider = b->single;
      hit.rigidbody = b->rb;
      hit.gameObject = b->singleObject;
      hit.transform = b->transform;
      return hit;
    }
    Collider* c = BodyOf(o)->ColliderAt(child);
    hit.collider = c;
    hit.rigidbody = c->attachedRigidbody();
    hit.gameObject = c->gameObject();
    hit.transform = c->transform();
    return hit;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    const int child = RayHitChild(r);
    // Only a body with some collider outside the mask needs to know which one was hit now.
    const auto layers = static_cast<uint32_t>(o->getBroadphaseHandle()->m_collisionFilterGroup);
    if ((layers & ~static_cast<uint32_t>(mask)) != 0 &&
        !ColliderInMask(BodyOf(o)->ColliderAt(child), mask))
      return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      const RaycastHit hit = MakeHit(o, child, r.m_hitFraction, n);
      for (RaycastHit& h : *all)
        if (h.collider == hit.collider) {
          if (hit.distance < h.distance) h = hit;
          return m_closestHitFraction;
        }
      all->push_back(hit);
      return m_closestHitFraction;
    }
    nearest = o;
    nearestChild = child;
    nearestNormal = n;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = o;
    return r.m_hitFraction;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* query = nullptr;
  int mask = kAllLayers;
  QueryTriggers triggers = QueryTriggers::Ignore;
  std::vector<Collider*>* out = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Accepts(proxy, mask, triggers);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0) return 0;
    const bool firstIsQuery = w0->getCollisionObject() == query;
    const btCollisionObjectWrapper* w = firstIsQuery ? w1 : w0;
    const Body* b = BodyOf(w->getCollisionObject());
    if (!b) return 0;
    Collider* c = b->ColliderAt(firstIsQuery ? index1 : index0);
    if (!ColliderInMask(c, mask)) return 0;
    if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggers triggers) {
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3(0, 0, 0) || !(maxDistance > 0)) return false;
  impl_->SyncForQuery();
  RayCallback cb(origin, dir, maxDistance, layerMask, triggers, nullptr);
  cb.Cast(impl_->dyn);
  if (cb.nearest && hit)
    *hit = cb.MakeHit(cb.nearest, cb.nearestChild, cb.m_closestHitFraction, cb.nearestNormal);
  return cb.nearest != nullptr;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                             QueryTriggers triggers) {
  out.clear();
  // Callers keep the list from frame to frame: room for a crowded ray from the first call.
  if (out.capacity() < kQueryReserve) out.reserve(kQueryReserve);
  const Vector3 dir = Normalized(direction);
  if (dir == Vector3(0, 0, 0) || !(maxDistance > 0)) return 0;
  impl_->SyncForQuery();
  RayCallback cb(origin, dir, maxDistance, layerMask, triggers, &out);
  cb.Cast(impl_->dyn);
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out,
                                int layerMask, QueryTriggers triggers) {
  out.clear();
  if (out.capacity() < kQueryReserve) out.reserve(kQueryReserve);
  if (!(radius > 0)) return 0;
  Impl& m = *impl_;
  m.SyncForQuery();
  m.querySphere.setUnscaledRadius(radius);
  m.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCallback cb;
  cb.query = &m.queryObject;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.out = &out;
  m.dyn.contactTest(&m.queryObject, cb);
  return static_cast<int>(out.size());
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int row, int col) {
    if (ignore)
      impl_->layerMatrix[row] &= ~(1u << col);
    else
      impl_->layerMatrix[row] |= 1u << col;
  };
  set(a, b);
  set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(impl_->layerMatrix[a] & (1u << b));
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  auto& list = impl_->ignored;
  if (ignore && list.size() >= impl_->ignoredPurgeAt) {
    // Every shot adds pairs with its shooter, and nothing else takes them out again: those of
    // colliders that are gone are dropped as the list grows, at twice its live size.
    std::erase_if(list, [](const IgnoreKey& key) {
      return !objects::Resolve(key.a) || !objects::Resolve(key.b);
    });
    impl_->ignoredPurgeAt = std::max(kIgnoredPurgeMin, list.size() * 2);
  }
  const IgnoreKey k = MakeIgnoreKey(a, b);
  auto it = std::lower_bound(list.begin(), list.end(), k);
  const bool present = it != list.end() && *it == k;
  if (ignore && !present) list.insert(it, k);
  if (!ignore && present) list.erase(it);
  if (ignore) {
    // Pairs already touching end here without an exit, as if they never met.
    impl_->contacts.Forget(k);
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return impl_->IsIgnored(a, b);
}

size_t PhysicsWorld::ignoredPairCount() const {
  return impl_->ignored.size();
}

// ---------------------------------------------------------------------------------------------
// Components

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.body_ || c.gameObject()->isTemplate()) return;
  impl_->Place(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c.body_) return;
  impl_->Detach(c);
  impl_->contacts.ExitsFor(c);
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
  Impl& m = *impl_;
  if (rb.body_ || rb.gameObject()->isTemplate()) return;
  Body* b = m.NewBody(rb.isKinematic ? Kind::Kinematic : Kind::Dynamic, rb.transform());
  b->rb = &rb;
  rb.body_ = b;
  m.MarkDirty(*b);
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
    if (!c->body_ || Impl::NearestRigidbody(*c) != &rb) continue;
    if (c->body_->kind == Kind::Trigger) {
      c->body_->rb = &rb;
      m.MarkStale(*c->body_);
      continue;
    }
    m.Detach(*c);
    m.Attach(*c, *b);
  }
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
  Impl& m = *impl_;
  Body* b = rb.body_;
  if (!b) return;
  rb.body_ = nullptr;
  std::vector<Collider*> cols = std::move(b->colliders);
  b->colliders.clear();
  for (Collider* c : cols) c->body_ = nullptr;
  m.DestroyBody(b);
  for (Collider* c : cols) m.Place(*c);
  for (Body* other : m.triggers.items)
    if (other->rb == &rb) {
      other->rb = Impl::NearestRigidbody(*other->colliders[0]);
      m.MarkStale(*other);
    }
}

void PhysicsWorld::ObjectChanged(GameObject& go, const Component* changed) {
  Impl& m = *impl_;
  // Only a layer or a component that hears contacts or triggers changes what a body is; the
  // colliders and rigidbodies themselves tell the world as they come and go.
  if (changed) {
    const TypeRecord* type = changed->type();
    if (!type || !(type->hooks.collision || type->hooks.trigger)) return;
  }
  for (const auto& comp : go.components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get())) {
      if (c->body_) m.MarkStale(*c->body_);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
      if (rb->body_) m.MarkStale(*rb->body_);
      for (Body* t : m.triggers.items)
        if (t->rb == rb) m.MarkStale(*t);
    }
  }
}

}  // namespace sw
