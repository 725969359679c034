/*
 * Keeps the live objects of a game and drives their whole life: building and cloning trees,
 * finding objects by name, tag and type, running component hooks in order, and tearing objects
 * down. A component goes from AwakeComponent into starting_, then RunStarts calls Start and files
 * it in the sorted per-hook lists that Step dispatches from. Destroy only queues a handle; Step
 * drains the queue after the late updates, and DestroyBatch runs the hooks before it frees memory.
 * While batch_ is above zero, attaching, activating and reparenting run no hooks, so a clone wakes
 * only when it is complete. Free functions such as Find and Instantiate forward to the current
 * world, which must exist.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rotator.h"

namespace sw {

World* World::current_ = nullptr;

namespace {
// Fixed times are sums of many small steps, so rounding can leave a step or a destroy that is due
// right now a hair in the future. This slack lets it run in this frame instead of slipping to the
// next.
constexpr double kTimeEpsilon = 1e-7;

// Runs for every world that is built, which is harmless because registering a type again just
// hands back its first record.
void RegisterCoreTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Transform, Component>("Transform");
  r.Register<Rotator, Behaviour>("Rotator");
}
}  // namespace

// One queued destroy. It holds a handle, not a pointer, so a target that is gone by the time it
// falls due resolves to null in ProcessDestroys.
struct World::Pending {
  Handle target;
  // World time at which to destroy, or -1 when no delay was asked, which makes it due at the next
  // ProcessDestroys.
  double due = 0;
  uint64_t order = 0;  // asked before those with a greater one
  // For the heap: the earliest due on top, then the first asked.
  bool operator<(const Pending& o) const { return due != o.due ? due > o.due : order > o.order; }
};

// Copes with a component that has no object or no type yet: each missing part is logged as "?".
void ReportHookError(Component& c, const char* hook, const char* what) {
  std::string where = c.gameObject() ? c.gameObject()->path() : std::string("?");
  Log::Error(std::string(hook) + " of " + (c.type() ? c.type()->name : "?") + " on " + where +
             ": " + what);
}

World::World(uint64_t seed) : random_(seed), scheduler_(*this) {
  RegisterCoreTypes();
  current_ = this;
}

World::~World() {
  // The hooks below may call free functions such as Find, which go to the current world, so it has
  // to be this one while they run.
  MakeCurrent();
  // Tear down like a quit: every live component hears OnDisable and OnDestroy.
  std::vector<Object*> all(roots_.begin(), roots_.end());
  // Works on a copy because DestroyBatch erases from roots_. Objects marked DontDestroyOnLoad go
  // here as well.
  DestroyBatch(all);
  scheduler_.Clear();
  templates_.clear();
  // Holds plain pointers into subsystems_, so it is emptied before the subsystems themselves go.
  subsystemOrder_.clear();
  subsystems_.clear();
  if (current_ == this) current_ = nullptr;
}

World& World::Current() {
  if (!current_) throw std::logic_error("no current world");
  return *current_;
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto* go = new GameObject(*this, std::move(name));
  // A child of a template becomes a template too: it is not counted, not indexed by name or tag
  // and not put among the roots, so lookups pass it by.
  if (parent && parent->gameObject()->isTemplate_) {
    go->isTemplate_ = true;
    templates_.emplace_back(go);
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    return go;
  }
  ++objectCount_;
  Index(*go);
  if (parent) {
    // Linked by hand so that the local pose stays at its defaults and the object sits exactly on
    // its parent. SetParent would by default keep the world pose and change the local one.
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  } else {
    roots_.push_back(go);
  }
  go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  return go;
}

GameObject* World::CreateTemplate(std::string name) {
  auto* go = new GameObject(*this, std::move(name));
  go->isTemplate_ = true;
  templates_.emplace_back(go);
  return go;
}

// Copies the objects of a tree and attaches fresh components, noting each old and new pair in map
// and comps. Field values wait for CopyFields, because a field may refer to an object further down
// the tree that has no clone yet. Callers keep batch_ above zero meanwhile, or OnComponentAdded
// would wake a copy before its fields are set.
GameObject* World::CloneTree(const GameObject& src, Transform* parent, bool asTemplate,
                             CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& comps) {
  auto* go = new GameObject(*this, src.name_);
  go->tag_ = src.tag_;
  go->layer_ = src.layer_;
  go->activeSelf_ = src.activeSelf_;
  Transform* t = go->transform_;
  t->localPosition_ = src.transform_->localPosition_;
  t->localRotation_ = src.transform_->localRotation_;
  t->localScale_ = src.transform_->localScale_;
  map.Add(&src, go);
  map.Add(src.transform_, t);
  if (asTemplate) {
    go->isTemplate_ = true;
    templates_.emplace_back(go);
  } else {
    ++objectCount_;
    Index(*go);
  }
  if (parent) {
    t->parent_ = parent;
    parent->children_.push_back(t);
  } else if (!asTemplate) {
    roots_.push_back(go);
  }
  // A template is never active. For a live clone this is a first value; Instantiate works it out
  // again once the parent is known.
  go->activeInHierarchy_ =
      !asTemplate && go->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  for (const auto& c : src.components_) {
    // The new object already has its own transform, whose pose was copied above.
    if (c.get() == src.transform_ || c->destroyed_ || !c->type_) continue;
    // A type without a factory costs the clone that one component; the rest of the object is still
    // copied.
    if (!c->type_->create) {
      Log::Error("Instantiate: " + c->type_->name + " on " + src.path() + " cannot be copied");
      continue;
    }
    Component* copy = go->Attach(c->type_->create(), *c->type_);
    map.Add(c.get(), copy);
    comps.emplace_back(c.get(), copy);
  }
  for (const Transform* child : src.transform_->children_)
    CloneTree(*child->gameObject(), t, asTemplate, map, comps);
  return go;
}

// Second pass of cloning, run once map is complete. A reference to something inside the source
// tree is turned to its clone, while one to an object outside the tree is copied as it is. Fields
// the type doesn't describe keep the values their constructor gave them.
void World::CopyFields(std::vector<std::pair<const Component*, Component*>>& comps,
                       const CloneMap& map) {
  for (auto& [src, dst] : comps) {
    // The void pointers must be made from Component pointers, as here: the field access casts them
    // back to Component before it reaches the member.
    for (const FieldInfo& f : src->type_->fields.fields)
      f.type->copy(f.Ptr(static_cast<void*>(dst)), f.Ptr(static_cast<const void*>(src)), &map);
    // Written directly, so no OnEnable or OnDisable runs; AwakeComponent reads the flag later.
    dst->enabled_ = src->enabled_;
  }
}

// Builds a clone without waking it, so its components stay silent until something such as
// AwakeObjects reaches them. Unlike Instantiate it keeps the original's name and local pose.
GameObject* World::CloneDeferred(const GameObject& original, Transform* parent, bool asTemplate) {
  asTemplate = asTemplate || (parent && parent->gameObject()->isTemplate_);
  ++batch_;
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> comps;
  GameObject* root = CloneTree(original, parent, asTemplate, map, comps);
  CopyFields(comps, map);
  --batch_;
  return root;
}

GameObject* World::Instantiate(const GameObject& original) {
  Transform* t = original.transform_;
  return Instantiate(original, t->position(), t->rotation(), nullptr);
}

// The parent doesn't move the clone: it appears at the original's world pose, and its local pose
// is worked out from that.
GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  Transform* t = original.transform_;
  return Instantiate(original, t->position(), t->rotation(), parent);
}

GameObject* World::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  ++batch_;
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> comps;
  // Cloned as a live root whatever the original is, so a template yields a live object.
  GameObject* root = CloneTree(original, nullptr, false, map, comps);
  CopyFields(comps, map);
  root->SetName(original.name_ + "(Clone)");
  // A root's local pose is its world pose, so both can be written straight in. The scale stays
  // that of the original.
  root->transform_->localPosition_ = position;
  root->transform_->localRotation_ = glm::normalize(rotation);
  // The clone starts as a root; parenting keeps the world pose just given.
  if (parent) root->transform_->SetParent(parent, true);
  // Lowered before waking, so that objects which the clone's own hooks create or attach wake at
  // once.
  --batch_;
  bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
  // OnParentChanged left the active flags alone during the batch, so they are set here from the
  // root down. Under an inactive parent the whole clone ends up inactive, and AwakeObjects then
  // finds nothing to wake.
  auto set = [](auto& self, GameObject* g, bool pa) -> void {
    g->activeInHierarchy_ = pa && g->activeSelf_;
    for (Transform* c : g->transform_->children_)
      self(self, c->gameObject(), g->activeInHierarchy_);
  };
  set(set, root, parentActive);
  AwakeObjects({root});
  return root;
}

// Lists parents before children and components in the order they were attached. An inactive object
// ends its branch; OnActivated wakes those components when their turn comes.
void World::CollectAwake(GameObject& go, std::vector<Component*>& out) {
  if (!go.activeInHierarchy_ || go.destroyed_) return;
  for (const auto& c : go.components_)
    if (!c->awake_ && !c->destroyed_) out.push_back(c.get());
  for (Transform* child : go.transform_->children_) CollectAwake(*child->gameObject(), out);
}

void World::AwakeObjects(const std::vector<GameObject*>& roots) {
  std::vector<Component*> list;
  for (GameObject* r : roots) CollectAwake(*r, list);
  // Lower execution order wakes first across all the trees: a child's component with order -10
  // comes before the root's with order 0. Equal orders keep the order of the tree, which is why
  // the sort is stable.
  std::stable_sort(list.begin(), list.end(), [](const Component* a, const Component* b) {
    return (a->type_ ? a->type_->executionOrder : 0) < (b->type_ ? b->type_->executionOrder : 0);
  });
  // An Awake hook may destroy components that are still waiting in the list, so they are held by
  // handle and looked up again.
  std::vector<Handle> handles;
  handles.reserve(list.size());
  for (Component* c : list) handles.push_back(c->handle());
  // Something an earlier Awake destroyed is dropped, and something it deactivated is passed over
  // until it is activated.
  for (Handle h : handles)
    if (auto* c = static_cast<Component*>(objects::Resolve(h)))
      if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) AwakeComponent(*c);
}

void World::AwakeComponent(Component& c) {
  if (c.awake_) return;
  // Set before the hook runs, so an Awake that switches its own component or object on or off
  // can't bring about a second Awake.
  c.awake_ = true;
  // Numbers follow the order of waking and break ties in DispatchesBefore: of two components with
  // the same execution order, the one that woke first updates first.
  c.sequence_ = nextSequence_++;
  if (c.type_ && c.type_->hooks.awake) Guard(c, "Awake", [&] { c.Awake(); });
  // Awake may have destroyed its own component, which then gets neither OnEnable nor Start.
  if (c.destroyed_) return;
  if (c.enabled_ && c.gameObject_->activeInHierarchy_ && c.type_ && c.type_->hooks.onEnable)
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
  // Queued even when disabled, since Awake doesn't depend on enabled_; RunStarts holds it back
  // until it is enabled and active.
  starting_.push_back(&c);
}

void World::OnLayerChanged(GameObject& go) {
  if (!go.isTemplate_)
    for (Subsystem* s : subsystemOrder_) s->ObjectChanged(go, nullptr);
}

void World::OnComponentAdded(Component& c) {
  GameObject& go = *c.gameObject_;
  if (go.isTemplate_) return;
  for (Subsystem* s : subsystemOrder_) s->ObjectChanged(go, &c);
  uint32_t id = c.type_->id;
  // Buckets are indexed by type id and grow on demand: with four buckets, a component of type id 7
  // makes it eight. Each component is filed under its exact type only, and lookups by a base type
  // walk the derived ones.
  if (byType_.size() <= id) byType_.resize(id + 1);
  c.typeSlot_ = static_cast<uint32_t>(byType_[id].size());
  byType_[id].push_back(&c);
  // During a batch the waking is left to AwakeObjects, after the fields have been copied.
  if (batch_ == 0 && go.activeInHierarchy_) AwakeComponent(c);
}

// The first activation gives a component its Awake, with OnEnable inside it; later ones give
// OnEnable alone.
void World::OnActivated(GameObject& go) {
  if (go.isTemplate_ || batch_ > 0) return;
  // Walked by index because a hook may attach components, which can move the vector's storage.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroyed_) continue;
    if (!c->awake_) {
      AwakeComponent(*c);
    } else if (c->enabled_ && c->type_->hooks.onEnable) {
      Guard(*c, "OnEnable", [&] { c->OnEnable(); });
    }
  }
}

void World::OnDeactivated(GameObject& go) {
  if (go.isTemplate_ || batch_ > 0) return;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroyed_ || !c->awake_) continue;
    if (c->enabled_ && c->type_->hooks.onDisable) Guard(*c, "OnDisable", [&] { c->OnDisable(); });
    // Routines stop with the object, even those of a disabled component. Switching just the
    // component off, in OnEnabledChanged, doesn't stop them here.
    StopRoutines(*c);
  }
}

void World::OnEnabledChanged(Component& c, bool enabled) {
  GameObject& go = *c.gameObject_;
  if (go.isTemplate_ || batch_ > 0 || !go.activeInHierarchy_ || c.destroyed_) return;
  // Another component's Awake can switch this one before its own turn. It wakes now,
  // AwakeComponent calls OnEnable if needed, and the turn still to come finds awake_ set and does
  // nothing.
  if (!c.awake_) {
    AwakeComponent(c);
    return;
  }
  if (enabled) {
    if (c.type_->hooks.onEnable) Guard(c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    if (c.type_->hooks.onDisable) Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// Keeps roots_ to exactly the live objects without a parent; a move from one parent to another
// leaves it untouched.
void World::OnParentChanged(GameObject& go, Transform* oldParent) {
  if (go.isTemplate_) return;
  Transform* parent = go.transform_->parent_;
  if (!oldParent && parent) std::erase(roots_, &go);
  if (oldParent && !parent) roots_.push_back(&go);
  if (batch_ == 0)
    go.UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// Buckets remove by swapping with their last entry, so clearing out thousands of clones of one
// name stays linear.
void World::AddName(GameObject& go) {
  auto& bucket = byName_[go.name_];
  go.nameSlot_ = static_cast<uint32_t>(bucket.size());
  bucket.push_back(&go);
}

// Takes the name as an argument because after a rename go already carries the new one. In a bucket
// a, b, c, removing a puts c in slot 0 and gives c, b, so a bucket's order isn't the order of
// creation. The object must be in the bucket at nameSlot_.
void World::RemoveName(GameObject& go, const std::string& name) {
  auto it = byName_.find(name);
  if (it == byName_.end()) return;
  auto& bucket = it->second;
  GameObject* last = bucket.back();
  bucket[go.nameSlot_] = last;
  last->nameSlot_ = go.nameSlot_;
  bucket.pop_back();
  if (bucket.empty()) byName_.erase(it);
}

void World::AddTag(GameObject& go) {
  // Untagged objects are not indexed, so looking for "Untagged" finds nothing. RemoveTag makes the
  // same test, since such an object has no slot.
  if (go.tag_ == "Untagged") return;
  auto& bucket = byTag_[go.tag_];
  go.tagSlot_ = static_cast<uint32_t>(bucket.size());
  bucket.push_back(&go);
}

void World::RemoveTag(GameObject& go, const std::string& tag) {
  if (tag == "Untagged") return;
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  auto& bucket = it->second;
  GameObject* last = bucket.back();
  bucket[go.tagSlot_] = last;
  last->tagSlot_ = go.tagSlot_;
  bucket.pop_back();
  if (bucket.empty()) byTag_.erase(it);
}

void World::RemoveType(Component& c) {
  // An object going as a whole has told its subsystems already.
  if (GameObject* go = c.gameObject_; go && !go->destroyed_ && !go->isTemplate_)
    for (Subsystem* s : subsystemOrder_) s->ObjectChanged(*go, &c);
  if (!c.type_ || c.type_->id >= byType_.size()) return;
  auto& bucket = byType_[c.type_->id];
  // A template's component was never filed, so its slot says nothing. Checking that the entry is
  // this very component keeps the swap from throwing out another one.
  if (c.typeSlot_ >= bucket.size() || bucket[c.typeSlot_] != &c) return;
  Component* last = bucket.back();
  bucket[c.typeSlot_] = last;
  last->typeSlot_ = c.typeSlot_;
  bucket.pop_back();
}

void World::Index(GameObject& go) {
  go.indexed_ = true;
  AddName(go);
  AddTag(go);
}

void World::Unindex(GameObject& go) {
  // Makes a second call, or a call for a template, do nothing; the slots may be used only while
  // the object is indexed.
  if (!go.indexed_) return;
  go.indexed_ = false;
  RemoveName(go, go.name_);
  RemoveTag(go, go.tag_);
}

void World::OnNameChanged(GameObject& go, const std::string& oldName) {
  RemoveName(go, oldName);
  AddName(go);
}

void World::OnTagChanged(GameObject& go, const std::string& oldTag) {
  RemoveTag(go, oldTag);
  AddTag(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // The mark goes on the root because ClearScene looks at roots only, so the whole tree around go
  // survives the load.
  go->transform_->root()->gameObject()->dontDestroyOnLoad_ = true;
}

// ---------------------------------------------------------------------------------------------
// Lookups

GameObject* World::Find(std::string_view nameOrPath) const {
  // For "/A/B/C" the index finds objects named A, the slash limits them to roots, and "B/C" is
  // then searched below each. Without the leading slash, A may sit anywhere.
  bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  std::string_view first = nameOrPath.substr(0, slash);
  auto it = byName_.find(first);
  if (it == byName_.end()) return nullptr;
  // Several objects may share the first name; when one is inactive or lacks the rest of the path,
  // the next is tried.
  for (GameObject* go : it->second) {
    if (go->destroyed_) continue;
    if (rooted && go->transform_->parent_) continue;
    if (slash == std::string_view::npos) {
      if (go->activeInHierarchy_) return go;
      continue;
    }
    Transform* t = go->transform_->Find(nameOrPath.substr(slash + 1));
    if (t && t->gameObject()->activeInHierarchy_ && !t->gameObject()->destroyed_)
      return t->gameObject();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  for (GameObject* go : it->second)
    if (go->activeInHierarchy_ && !go->destroyed_) return go;
  return nullptr;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  ForEachWithTag(tag, [&out](GameObject* go) { out.push_back(go); });
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  FindGameObjectsWithTag(tag, out);
  return out;
}

// Looks among components of exactly this type first, then goes down through the registered types
// derived from it.
Component* World::FindObjectOfType(const TypeRecord& type, bool includeInactive) const {
  if (type.id < byType_.size())
    for (Component* c : byType_[type.id])
      if (!c->destroyed_ && (includeInactive || c->isActiveAndEnabled())) return c;
  for (const TypeRecord* child : type.children)
    if (Component* c = FindObjectOfType(*child, includeInactive)) return c;
  return nullptr;
}

// Adds to out without clearing it, because it calls itself for each derived type.
// FindGameObjectsWithTag, by contrast, clears first.
void World::FindObjectsOfType(const TypeRecord& type, std::vector<Component*>& out,
                              bool includeInactive) const {
  if (type.id < byType_.size())
    for (Component* c : byType_[type.id])
      if (!c->destroyed_ && (includeInactive || c->isActiveAndEnabled())) out.push_back(c);
  for (const TypeRecord* child : type.children) FindObjectsOfType(*child, out, includeInactive);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::Destroy(Object* target, float delay) {
  if (!target) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Error("Destroy: a Transform cannot be destroyed; destroy its GameObject instead");
    return;
  }
  // With time at 2 and a delay of 0.5 the object goes at 2.5. A zero or negative delay is queued
  // with -1 instead, still not carried out inside this call.
  double due = time_.time + std::max(0.0f, delay);
  pendingDestroy_.push_back(Pending{target->handle(), delay > 0 ? due : -1.0, destroysAsked_++});
  // Pending compares in reverse, so this largest-first heap keeps the earliest due at its front.
  std::push_heap(pendingDestroy_.begin(), pendingDestroy_.end());
}

// Skips the queue: hooks run and memory is freed before this returns, so pointers into the tree
// are dead afterwards. A template, or an object already being destroyed, is left alone.
void World::DestroyImmediate(GameObject* go) {
  if (!go) return;
  std::vector<Object*> one{go};
  DestroyBatch(one);
}

void World::RunDestroyHooks(GameObject& go) {
  if (go.destroyed_) return;
  // Set before any hook, so a hook that destroys the same object again starts nothing new.
  go.destroyed_ = true;
  bool wasActive = go.activeInHierarchy_;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    // Still in the dispatch lists as a plain pointer; CompactLists takes it out before the memory
    // goes.
    if (c->listed_) unlisting_.push_back(c);
    // A component that never woke hears neither OnDisable nor OnDestroy.
    if (!c->awake_) continue;
    if (wasActive && c->enabled_ && c->type_->hooks.onDisable)
      Guard(*c, "OnDisable", [&] { c->OnDisable(); });
    if (c->type_->hooks.onDestroy) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  for (size_t i = 0; i < go.transform_->children_.size(); ++i)
    RunDestroyHooks(*go.transform_->children_[i]->gameObject());
  // Cleared last, so the hooks still see the object as active if it was.
  go.activeInHierarchy_ = false;
}

// Resets each slot to -1, without which Touch would take those transforms as listed and never list
// them again. Null entries are transforms deleted since they moved.
void World::DropMovedTransforms() {
  for (Transform* t : moved_)
    if (t) t->movedSlot_ = -1;
  moved_.clear();
}

void World::DeleteTree(GameObject* go) {
  // Subsystems hear of it first, while the object still has its components and children.
  for (Subsystem* s : subsystemOrder_) s->ObjectDestroyed(*go);
  if (Transform* t = go->transform_; t->movedSlot_ >= 0) {
    // Blanked, not erased: the other listed transforms remember their places in moved_ by index.
    moved_[static_cast<size_t>(t->movedSlot_)] = nullptr;
    t->movedSlot_ = -1;
  }
  // Children are unlinked and freed before their parent, so no child is left pointing at a deleted
  // transform.
  while (!go->transform_->children_.empty()) {
    Transform* child = go->transform_->children_.back();
    go->transform_->children_.pop_back();
    child->parent_ = nullptr;
    DeleteTree(child->gameObject());
  }
  Unindex(*go);
  for (auto& c : go->components_)
    if (c.get() != go->transform_) RemoveType(*c);
  --objectCount_;
  // Components go last-added first; the transform goes last.
  while (!go->components_.empty()) go->components_.pop_back();
  delete go;
}

// Runs in phases: hooks for all targets, then the dispatch lists, then single components, then
// whole trees. Targets are kept as handles in between, because a batch nested in a hook may
// already have freed some of them.
void World::DestroyBatch(std::vector<Object*>& targets) {
  // Hooks first (they may ask for more destruction, which joins this batch), memory after.
  // Their room is kept from batch to batch; a nested batch (from a hook) starts its own.
  std::vector<Handle> objectsToDelete = std::move(objectsToDelete_);
  std::vector<Handle> componentsToDelete = std::move(componentsToDelete_);
  objectsToDelete.clear();
  componentsToDelete.clear();
  for (size_t i = 0; i < targets.size(); ++i) {
    Object* o = targets[i];
    if (auto* go = dynamic_cast<GameObject*>(o)) {
      if (go->isTemplate_ || go->destroyed_) continue;
      RunDestroyHooks(*go);
      objectsToDelete.push_back(go->handle());
    } else if (auto* c = dynamic_cast<Component*>(o)) {
      // True when the object that owns it came earlier in this batch, as its hooks have then run
      // already.
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      if (c->listed_) unlisting_.push_back(c);
      if (c->awake_) {
        if (c->enabled_ && c->gameObject_->activeInHierarchy_ && c->type_->hooks.onDisable)
          Guard(*c, "OnDisable", [&] { c->OnDisable(); });
        if (c->type_->hooks.onDestroy) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
      }
      componentsToDelete.push_back(c->handle());
    }
  }
  // Must come before anything is freed, because the lists hold plain pointers to the components.
  CompactLists();
  for (Handle h : componentsToDelete) {
    auto* c = static_cast<Component*>(objects::Resolve(h));
    if (!c) continue;
    GameObject* go = c->gameObject_;
    if (go->destroyed_) continue;  // goes with its object
    // Must come before the erase, which frees the component that RemoveType still reads.
    RemoveType(*c);
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == c) {
        list.erase(it);
        break;
      }
  }
  // The roots going leave the list in one pass, keeping the others' order: a busy frame ends
  // dozens of rounds among thousands of roots.
  if (!objectsToDelete.empty())
    std::erase_if(roots_, [](const GameObject* go) { return go->destroyed_; });
  for (Handle h : objectsToDelete) {
    auto* go = static_cast<GameObject*>(objects::Resolve(h));
    if (!go) continue;  // went with an ancestor
    if (Transform* p = go->transform_->parent_) {
      // Take a batch of a child followed by its parent: both have run their hooks, so the child is
      // passed over here and freed once, by the parent's DeleteTree. Only a parent that lives on
      // needs its children and watch count put right.
      if (!p->gameObject()->destroyed_) {
        std::erase(p->children_, go->transform_);
        // Its bodies left in the destroy hooks; whatever still watches goes with it.
        if (const uint32_t n = go->transform_->watchedBelow_) p->CountWatches(-static_cast<int>(n));
      } else
        continue;  // the ancestor's deletion takes it
      go->transform_->parent_ = nullptr;
    }
    DeleteTree(go);
  }
  objectsToDelete_ = std::move(objectsToDelete);
  componentsToDelete_ = std::move(componentsToDelete);
}

void World::ProcessDestroys() {
  const double now = time_.time + kTimeEpsilon;
  // OnDestroy hooks may ask for more, due at once.
  while (!pendingDestroy_.empty() && pendingDestroy_.front().due <= now) {
    destroysDue_.clear();
    while (!pendingDestroy_.empty() && pendingDestroy_.front().due <= now) {
      std::pop_heap(pendingDestroy_.begin(), pendingDestroy_.end());
      // The heap gives these by due time, so one just asked without delay (-1) comes ahead of one
      // asked a second ago that falls due now; the sort below puts the older request first.
      destroysDue_.push_back(pendingDestroy_.back());
      pendingDestroy_.pop_back();
    }
    // In the order they were asked for, whenever each fell due.
    std::sort(destroysDue_.begin(), destroysDue_.end(),
              [](const Pending& a, const Pending& b) { return a.order < b.order; });
    destroyBatch_.clear();
    // Looked up only now, so targets that went since they were queued drop out.
    for (const Pending& p : destroysDue_)
      if (Object* o = objects::Resolve(p.target)) destroyBatch_.push_back(o);
    if (!destroyBatch_.empty()) DestroyBatch(destroyBatch_);
  }
}

// Subsystems are told while the scene is still whole. The roots are copied because DestroyBatch
// edits roots_; destroys still queued for these objects later resolve to nothing.
void World::ClearScene() {
  NotifySceneUnloading();
  std::vector<Object*> scene;
  for (GameObject* go : roots_)
    if (!go->dontDestroyOnLoad_) scene.push_back(go);
  DestroyBatch(scene);
}

// ---------------------------------------------------------------------------------------------
// Dispatch

bool World::DispatchesBefore(const Component* a, const Component* b) {
  // Sequence numbers are unique, so two different woken components never tie, and the binary
  // search in CompactLists lands on the very component it looks for. Both must have a type.
  const int oa = a->type_->executionOrder, ob = b->type_->executionOrder;
  return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

// Called from RunStarts after Start, so no component gets an Update before its Start. Each insert
// keeps the list sorted by DispatchesBefore.
void World::AddToLists(Component& c) {
  auto insert = [&](std::vector<Component*>& list) {
    list.insert(std::upper_bound(list.begin(), list.end(), &c, DispatchesBefore), &c);
    // Stays false for a component with none of these hooks, which spares CompactLists looking for
    // it.
    c.listed_ = true;
  };
  const HookMask& h = c.type_->hooks;
  if (h.fixedUpdate) insert(fixedList_);
  if (h.update) insert(updateList_);
  if (h.lateUpdate) insert(lateList_);
  if (h.onGUI) insert(guiList_);
}

void World::CompactLists() {
  std::erase_if(starting_, [](const Component* c) { return c->destroyed_; });
  if (unlisting_.empty()) return;
  // Each one is found by its place in the order (a look at a few entries, not at thousands of
  // live components), then the list closes up in one pass.
  auto compact = [&](std::vector<Component*>& list, bool HookMask::*hook) {
    unlistAt_.clear();
    bool lost = false;
    for (const Component* c : unlisting_) {
      if (!(c->type_->hooks.*hook)) continue;
      const auto it = std::lower_bound(list.begin(), list.end(), c, DispatchesBefore);
      if (it != list.end() && *it == c)
        unlistAt_.push_back(static_cast<size_t>(it - list.begin()));
      else
        lost = true;
    }
    // Blanked only after all the searches, since those read the entries through DispatchesBefore
    // and couldn't follow a null one.
    for (size_t at : unlistAt_) list[at] = nullptr;
    if (!unlistAt_.empty()) std::erase(list, nullptr);
    // Out of order somehow: the slow way, so that no list keeps a component about to go.
    if (lost) std::erase_if(list, [](const Component* c) { return c->destroyed_; });
  };
  compact(fixedList_, &HookMask::fixedUpdate);
  compact(updateList_, &HookMask::update);
  compact(lateList_, &HookMask::lateUpdate);
  compact(guiList_, &HookMask::onGUI);
  unlisting_.clear();
}

void World::RunStarts() {
  if (starting_.empty()) return;
  bool removed = false;
  // The size is read again on each turn: components woken by a Start join the end of the queue and
  // start in this same pass.
  for (size_t i = 0; i < starting_.size(); ++i) {
    Component* c = starting_[i];
    if (!c || c->destroyed_) continue;
    // Stays queued and is tried again at the next call, so Start waits until the component is
    // enabled on an active object.
    if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
    starting_[i] = nullptr;
    removed = true;
    if (c->type_->hooks.start) Guard(*c, "Start", [&] { c->Start(); });
    if (!c->destroyed_) AddToLists(*c);
  }
  if (removed) std::erase(starting_, nullptr);
}

// Keeps one try around a whole run of components instead of one around each. DispatchFrom moves at
// along, so after a throw it names the culprit: if the third of five throws, at is 2, the error is
// logged and the run goes on from 3.
void World::Dispatch(std::vector<Component*>& list, void (Component::*hook)(), const char* name) {
  // runningOwner_ tells per-behaviour state (the GUI pass's colour and matrix) whose call it is.
  Component* previous = runningOwner_;
  size_t at = 0;
  while (at < list.size()) {
    try {
      DispatchFrom(list, at, hook);
    } catch (const std::exception& e) {
      ReportHookError(*list[at], name, e.what());
      ++at;
    } catch (...) {
      ReportHookError(*list[at], name, "unknown exception");
      ++at;
    }
  }
  // A throw leaves the failed component as the running owner, and a dispatch may sit inside
  // another, so the earlier owner is put back.
  runningOwner_ = previous;
}

// Rebuilds the plain pointers from subsystems_, so it has to run whenever that changes. Equal
// order() values are settled by address; subsystems that rely on running one before the other need
// different values.
void World::SortSubsystems() {
  subsystemOrder_.clear();
  for (auto& [k, s] : subsystems_) subsystemOrder_.push_back(s.get());
  std::stable_sort(subsystemOrder_.begin(), subsystemOrder_.end(),
                   [](const Subsystem* a, const Subsystem* b) {
                     if (a->order() != b->order()) return a->order() < b->order();
                     return a < b;
                   });
}

void World::CallSubsystems(void (Subsystem::*fn)()) {
  for (size_t i = 0; i < subsystemOrder_.size(); ++i) (subsystemOrder_[i]->*fn)();
}

void World::NotifySceneLoaded() {
  for (size_t i = 0; i < subsystemOrder_.size(); ++i) subsystemOrder_[i]->SceneLoaded();
}

void World::NotifySceneUnloading() {
  for (size_t i = 0; i < subsystemOrder_.size(); ++i) subsystemOrder_[i]->SceneUnloading();
}

// Runs one frame: fixed steps, Update, routines, LateUpdate, destruction, then drawing and GUI.
// The order is what hooks rely on, so moving a call changes what they see.
void World::Step(float dt) {
  MakeCurrent();
  // Written this way round so that NaN becomes 0 too, along with negative values.
  if (!(dt > 0)) dt = 0;
  time_.unscaledDeltaTime = dt;
  time_.unscaledTime += dt;
  ++time_.frameCount;
  // The limit applies before the scale: with a maximum of 0.1 and a time scale of 2, a dt of 0.5
  // gives 0.2. The unscaled times keep the full 0.5.
  float gameDt = std::min(dt, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
  time_.deltaTime = gameDt;

  if (!startOfFrame_.empty()) {
    // Moved out first, so a call queued by one of these waits for the next frame.
    auto calls = std::move(startOfFrame_);
    startOfFrame_.clear();
    for (auto& fn : calls) fn();
  }
  CallSubsystems(&Subsystem::BeginFrame);

  const double target = time_.time + gameDt;
  // With fixedTime 1.00, steps of 0.02 and a target of 1.05 this runs at 1.02 and 1.04; the
  // remaining 0.01 counts toward the next frame. A short frame may run no step at all.
  while (time_.fixedTime + time_.fixedDeltaTime <= target + kTimeEpsilon) {
    time_.fixedTime += time_.fixedDeltaTime;
    // During a step the clock shows the step's own time, so delays asked from FixedUpdate count
    // from there.
    time_.time = time_.fixedTime;
    time_.inFixedStep = true;
    RunStarts();
    Dispatch(fixedList_, &Component::FixedUpdate, "FixedUpdate");
    // Subsystems step after the FixedUpdate hooks, so they work with what those hooks have just
    // changed.
    for (size_t i = 0; i < subsystemOrder_.size(); ++i)
      subsystemOrder_[i]->FixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }
  time_.time = target;

  RunStarts();
  Dispatch(updateList_, &Component::Update, "Update");
  for (size_t i = 0; i < subsystemOrder_.size(); ++i) subsystemOrder_[i]->Update(gameDt);
  scheduler_.Run(false);
  Dispatch(lateList_, &Component::LateUpdate, "LateUpdate");
  for (size_t i = 0; i < subsystemOrder_.size(); ++i) subsystemOrder_[i]->LateUpdate(gameDt);

  // After every update and before rendering, so objects destroyed this frame are gone when it is
  // drawn.
  ProcessDestroys();
  if (!endOfFrame_.empty()) {
    auto calls = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : calls) fn();
  }

  CallSubsystems(&Subsystem::Render);
  Dispatch(guiList_, &Component::OnGUI, "OnGUI");
  CallSubsystems(&Subsystem::GUI);
  // The scheduler's second run of the frame, after all drawing; the first comes between Update and
  // LateUpdate.
  scheduler_.Run(true);
  CallSubsystems(&Subsystem::EndFrame);
}

// ---------------------------------------------------------------------------------------------
// Scheduler

uint64_t World::StartRoutine(Component& owner, Routine&& r) {
  return scheduler_.StartRoutine(owner, std::move(r));
}

void World::StopRoutines(const Component& owner) {
  scheduler_.StopRoutines(owner);
}

void World::StopRoutine(const Component& owner, uint64_t id) {
  scheduler_.StopRoutine(owner, id);
}

void World::AddInvoke(Component& owner, std::string name, std::function<void()> fn, float delay,
                      float rate) {
  scheduler_.AddInvoke(owner, std::move(name), std::move(fn), delay, rate);
}

void World::CancelInvokes(const Component& owner, std::string_view name) {
  scheduler_.CancelInvokes(owner, name);
}

bool World::IsInvoking(const Component& owner, std::string_view name) const {
  return scheduler_.IsInvoking(owner, name);
}

namespace detail {
// Ties the routine to the component whose hook is running. Outside any hook there is no owner, and
// 0 means that nothing was started.
uint64_t StartNested(Routine&& r) {
  World& w = World::Current();
  Component* owner = w.runningOwner();
  if (!owner) return 0;
  return w.StartRoutine(*owner, std::move(r));
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Static helpers

GameObject* Instantiate(const GameObject& original) {
  return World::Current().Instantiate(original);
}
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
  return World::Current().Instantiate(original, position, rotation, parent);
}
// Searches the given roots, not the whole world, and unlike World::Find also returns inactive
// objects. A leading slash makes no difference: "/A/B" and "A/B" both need a root named A.
GameObject* FindUnder(const std::vector<GameObject*>& roots, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (GameObject* root : roots) {
    if (root->name() != first) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

// Does nothing without a current world, where the neighbouring functions throw, so it may be
// called after the world has gone.
void Destroy(Object* target, float delay) {
  if (World* w = World::current()) w->Destroy(target, delay);
}
void DontDestroyOnLoad(GameObject* go) {
  World::Current().DontDestroyOnLoad(go);
}
GameObject* Find(std::string_view name) {
  return World::Current().Find(name);
}
GameObject* FindWithTag(std::string_view tag) {
  return World::Current().FindWithTag(tag);
}
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}
int RandomRange(int a, int b) {
  return World::Current().random().Range(a, b);
}
float RandomRange(float a, float b) {
  return World::Current().random().Range(a, b);
}
Vector3 RandomInsideUnitSphere() {
  return World::Current().random().InsideUnitSphere();
}

namespace Time {
float time() {
  return static_cast<float>(World::Current().time().time);
}
// Gives the fixed step inside FixedUpdate and the scaled frame time elsewhere, so movement code
// works unchanged in either hook.
float deltaTime() {
  const TimeState& t = World::Current().time();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float unscaledTime() {
  return static_cast<float>(World::Current().time().unscaledTime);
}
float unscaledDeltaTime() {
  return World::Current().time().unscaledDeltaTime;
}
float fixedDeltaTime() {
  return World::Current().time().fixedDeltaTime;
}
float timeScale() {
  return World::Current().time().timeScale;
}
// Negative scales become 0. At 0 game time stands still and no new fixed steps fall due, but
// Update still runs each frame with a deltaTime of 0.
void SetTimeScale(float scale) {
  World::Current().time().timeScale = std::max(0.0f, scale);
}
int64_t frameCount() {
  return World::Current().time().frameCount;
}
}  // namespace Time

}  // namespace sw
