/*
 * Turns Bullet's contact manifolds into enter, stay and exit calls on components. Collect gathers
 * the touching collider pairs, merges their contacts and compares them with pairs_, the set kept
 * from the step before, which yields a list of events. Dispatch walks that list and hands each
 * event to both sides through Deliver and SendTo. Events index into contacts_, so Dispatch has to
 * run before the next Collect refills it. ExitsFor and Forget edit pairs_ directly, the first with
 * exit messages, the second silently.
 */
#include "engine/physics/ContactDispatch.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace sw::physics_detail {

namespace {

Body* BodyOf(const btCollisionObject* o) {
  return o ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

// Dynamic bodies report the velocity saved before the step, since by now the solver has already
// changed Bullet's own value. One that was not active counts as still, as do static and trigger
// bodies.
Vector3 VelocityOf(const Body& b) {
  if (b.kind == Kind::Dynamic) return b.wasActive ? b.preVelocity : Vector3(0, 0, 0);
  if (b.kind == Kind::Kinematic && b.object) return FromBt(b.rigid()->getLinearVelocity());
  return Vector3(0, 0, 0);
}

}  // namespace

// The buffers are cleared between steps rather than freed, so steps that stay within these sizes
// allocate nothing.
ContactDispatch::ContactDispatch(World& world) : world_(world) {
  contacts_.reserve(512);
  flipped_.reserve(64);
  found_.reserve(256);
  pairs_.reserve(256);
  nextPairs_.reserve(256);
  events_.reserve(512);
}

void ContactDispatch::Collect(btCollisionDispatcher& dispatcher, int hearingBodies,
                              const std::vector<IgnoreKey>& ignored) {
  found_.clear();
  // With pairs left over from the last step the full pass must still run even if nobody hears any
  // more, because it is what retires them. The events are cleared on the early way out so that
  // Dispatch does not replay old ones.
  if (hearingBodies == 0 && pairs_.empty()) {
    events_.clear();
    return;
  }
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    Body* x = BodyOf(m->getBody0());
    Body* y = BodyOf(m->getBody1());
    if (!x || !y) continue;
    const bool trigger = x->kind == Kind::Trigger || y->kind == Kind::Trigger;
    if (!(trigger ? x->hearsTriggers || y->hearsTriggers : x->hearsContacts || y->hearsContacts))
      continue;
    int first = -1;
    // Bullet also keeps points whose shapes are near but still apart. A trigger needs a point with
    // distance zero or less, while a solid pair takes its first point as it is.
    for (int k = 0; k < points && first < 0; ++k)
      if (!trigger || m->getContactPoint(k).getDistance() <= 0) first = k;
    if (first < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(first);
    Collider* cx = x->ColliderAt(p.m_index0);
    Collider* cy = y->ColliderAt(p.m_index1);
    if (!cx || !cy || cx == cy) continue;
    if (!ignored.empty() &&
        std::binary_search(ignored.begin(), ignored.end(), MakeIgnoreKey(*cx, *cy)))
      continue;
    const uint32_t ix = cx->handle().index, iy = cy->handle().index;
    const bool swap = iy < ix;
    Found f{};
    // The lower handle index fills the upper half, so a pair has the same key whichever body
    // Bullet lists first: indices 7 and 3 give 3 << 32 | 7 either way, with swap set when 7 came
    // first.
    f.key = swap ? (uint64_t(iy) << 32 | ix) : (uint64_t(ix) << 32 | iy);
    f.manifold = i;
    f.swap = swap;
    f.trigger = trigger;
    f.a = swap ? cy : cx;
    f.b = swap ? cx : cy;
    f.bodyA = swap ? y : x;
    f.bodyB = swap ? x : y;
    found_.push_back(f);
  }
  // Sorting puts all manifolds of one pair side by side for the grouping below, and gives the key
  // order that the merge with pairs_ relies on.
  std::sort(found_.begin(), found_.end(), [](const Found& l, const Found& r) {
    return l.key != r.key ? l.key < r.key : l.manifold < r.manifold;
  });

  nextPairs_.clear();
  contacts_.clear();
  for (size_t i = 0; i < found_.size();) {
    const Found& f = found_[i];
    PairState ps;
    ps.key = f.key;
    ps.a = f.a;
    ps.b = f.b;
    ps.trigger = f.trigger;
    ps.start = static_cast<uint32_t>(contacts_.size());
    ps.relativeVelocity = VelocityOf(*f.bodyB) - VelocityOf(*f.bodyA);
    // Advances the outer index too: every manifold with this key adds its points to one contiguous
    // run in contacts_.
    for (; i < found_.size() && found_[i].key == f.key; ++i) {
      const Found& g = found_[i];
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(g.manifold);
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (g.trigger && p.getDistance() > 0) continue;
        ContactPoint cp;
        cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from body 1 toward body 0.
        const Vector3 normal = FromBt(p.m_normalWorldOnB);
        // Unswapped, a is body 0 and the normal already points toward it; swapped, a is body 1 and
        // the sign has to turn.
        cp.normal = g.swap ? -normal : normal;
        cp.separation = p.getDistance();
        cp.thisCollider = f.a;
        cp.otherCollider = f.b;
        contacts_.push_back(cp);
      }
    }
    ps.count = static_cast<uint32_t>(contacts_.size()) - ps.start;
    nextPairs_.push_back(ps);
  }

  events_.clear();
  size_t i = 0, j = 0;
  // Merges two lists sorted by key. With old keys 2, 5 and new keys 5, 9 it emits exit 2, stay 5,
  // enter 9.
  while (i < pairs_.size() || j < nextPairs_.size()) {
    if (j == nextPairs_.size() || (i < pairs_.size() && pairs_[i].key < nextPairs_[j].key)) {
      Event e{pairs_[i++], Phase::Exit};
      // The old start and count refer to contacts of the previous step, which contacts_ no longer
      // holds.
      e.pair.count = 0;
      events_.push_back(e);
    } else if (i == pairs_.size() || nextPairs_[j].key < pairs_[i].key) {
      events_.push_back({nextPairs_[j++], Phase::Enter});
    } else {
      ++i;
      events_.push_back({nextPairs_[j++], Phase::Stay});
    }
  }
  std::swap(pairs_, nextPairs_);
}

// Calls f on every component of go that listens for trigger (or collision) messages, stopping
// if go or `other` goes away meanwhile.
template <class F>
void ContactDispatch::SendTo(GameObject* go, const Collider& other, bool trigger, const char* hook,
                             F&& f) {
  // Hooks may destroy either object or change the component list, so both references and the list
  // are looked up again on each round, and the loop goes by index instead of iterator.
  Ref<GameObject> self(go);
  Ref<Collider> alive(const_cast<Collider*>(&other));
  for (size_t i = 0;; ++i) {
    GameObject* g = self.get();
    if (!g || !alive) return;
    const auto& comps = g->components();
    if (i >= comps.size()) return;
    Component* c = comps[i].get();
    const TypeRecord* type = c->type();
    if (!type || !(trigger ? type->hooks.trigger : type->hooks.collision)) continue;
    world_.Guard(*c, hook, [&] { f(*c); });
  }
}

void ContactDispatch::Deliver(Phase phase, const PairState& ps, Collider& self, Collider& other,
                              bool selfIsA) {
  // The message goes to the collider's own object and, if that is a different one, to the object
  // of its Rigidbody. The second is held by reference because hooks on the first may destroy it.
  GameObject* targets[2] = {self.gameObject(), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && rb->gameObject() != targets[0])
    targets[1] = rb->gameObject();
  Ref<GameObject> second(targets[1]);
  if (ps.trigger) {
    static constexpr const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    // Indexed by Phase, so the entries must keep the order Enter, Stay, Exit; the same holds for
    // the collision table below.
    static constexpr void (Component::*kHooks[])(Collider&) = {
        &Component::OnTriggerEnter, &Component::OnTriggerStay, &Component::OnTriggerExit};
    const int k = static_cast<int>(phase);
    for (int t = 0; t < 2; ++t) {
      GameObject* go = t == 0 ? targets[0] : second.get();
      if (go) SendTo(go, other, true, kNames[k], [&](Component& c) { (c.*kHooks[k])(other); });
    }
    return;
  }
  Collision col;
  col.collider = &other;
  col.gameObject = other.gameObject();
  col.transform = other.transform();
  col.rigidbody = other.attachedRigidbody();
  col.relativeVelocity = selfIsA ? ps.relativeVelocity : -ps.relativeVelocity;
  if (phase != Phase::Exit && ps.count > 0) {
    if (selfIsA) {
      col.contacts = std::span<const ContactPoint>(contacts_.data() + ps.start, ps.count);
    } else {
      // Stored contacts are seen from a, so b gets a mirrored copy. The buffer is reused by the
      // next such delivery, which is why the span lasts only for the callback. Exits leave it
      // alone.
      flipped_.clear();
      for (uint32_t k = 0; k < ps.count; ++k) {
        ContactPoint cp = contacts_[ps.start + k];
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
        flipped_.push_back(cp);
      }
      col.contacts = std::span<const ContactPoint>(flipped_.data(), flipped_.size());
    }
  }
  static constexpr const char* kNames[] = {"OnCollisionEnter", "OnCollisionStay",
                                           "OnCollisionExit"};
  static constexpr void (Component::*kHooks[])(const Collision&) = {
      &Component::OnCollisionEnter, &Component::OnCollisionStay, &Component::OnCollisionExit};
  const int k = static_cast<int>(phase);
  for (int t = 0; t < 2; ++t) {
    GameObject* go = t == 0 ? targets[0] : second.get();
    if (go) SendTo(go, other, false, kNames[k], [&](Component& c) { (c.*kHooks[k])(col); });
  }
}

void ContactDispatch::Dispatch() {
  for (size_t e = 0; e < events_.size(); ++e) {
    const Event ev = events_[e];
    Collider* a = ev.pair.a.get();
    Collider* b = ev.pair.b.get();
    if (!a || !b) continue;
    // A callback may have switched either side off; it heard its exit then.
    if (!a->inWorld() || !b->inWorld()) continue;
    Deliver(ev.phase, ev.pair, *a, *b, true);
    // The first side's hooks may have destroyed or disabled either collider, so both are resolved
    // again before the second side is told.
    a = ev.pair.a.get();
    b = ev.pair.b.get();
    if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
    Deliver(ev.phase, ev.pair, *b, *a, false);
  }
}

void ContactDispatch::ExitsFor(Collider& c) {
  if (pairs_.empty()) return;
  std::vector<PairState> gone;
  // The pairs leave pairs_ before any hook runs, so the next Collect cannot report the same exit
  // again, and hooks that change pairs_ do not disturb the loop over gone.
  std::erase_if(pairs_, [&](const PairState& ps) {
    const bool mine = ps.a.handle() == c.handle() || ps.b.handle() == c.handle();
    if (mine) gone.push_back(ps);
    return mine;
  });
  Ref<Collider> self(&c);
  for (const PairState& ps : gone) {
    const bool selfIsA = ps.a.handle() == c.handle();
    Collider* other = selfIsA ? ps.b.get() : ps.a.get();
    if (!other || !other->inWorld() || !self) continue;
    PairState copy = ps;
    copy.count = 0;
    // The receiver here is the other collider, hence the negated flag, which gives the relative
    // velocity the sign seen from its side.
    Deliver(Phase::Exit, copy, *other, c, !selfIsA);
  }
}

void ContactDispatch::Forget(const IgnoreKey& k) {
  // Must match the key layout in Collect, which works because an IgnoreKey also keeps the lower
  // index in a. With the entry gone, the next comparison finds nothing to end.
  const uint64_t key = uint64_t(k.a.index) << 32 | k.b.index;
  std::erase_if(pairs_, [&](const PairState& ps) { return ps.key == key; });
}

}  // namespace sw::physics_detail
