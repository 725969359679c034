// The world owns every object of the running game, the clock, the scheduler of timed calls and
// routines, the lookup indices and the engine subsystems (physics, audio, rendering...). One
// world is current at a time; the static helpers (Time, Find, Destroy) use it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/math/Math.h"

namespace sw {

class World;

// Engine services that run at fixed points of the frame. Created on first use by Get<S>().
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual int order() const { return 0; }   // lower runs first within each phase
  virtual void BeginFrame() {}              // input poll
  virtual void FixedStep(float /*dt*/) {}   // after FixedUpdate: physics step and contacts
  virtual void Update(float /*dt*/) {}      // after Update: agents, animation, particles, audio
  virtual void LateUpdate(float /*dt*/) {}  // after LateUpdate
  virtual void Render() {}                  // draw the frame
  virtual void GUI() {}                     // after OnGUI: widgets, overlays
  virtual void EndFrame() {}                // after end-of-frame routines
  virtual void SceneUnloading() {}          // before the scene's objects go
  virtual void SceneLoaded() {}             // after a scene's objects are created and awake
  virtual void ObjectDestroyed(GameObject& /*go*/) {}
  // A component (changed) was added to or removed from go, a live object; or go's layer
  // changed (changed is null).
  virtual void ObjectChanged(GameObject& /*go*/, const Component* /*changed*/) {}
};

struct TimeState {
  double time = 0;          // game time [s]
  double unscaledTime = 0;  // real time since start [s]
  double fixedTime = 0;     // game time of the last fixed step [s]
  float deltaTime = 0;      // scaled frame time [s]
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  float maximumDeltaTime = 0.1f;  // a longer frame runs at most this much game time
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class World {
 public:
  explicit World(uint64_t seed = 1);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current() { return current_; }
  static World& Current();  // throws when there is none
  void MakeCurrent() { current_ = this; }

  // --- objects
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deep copy of a template or scene object with references inside remapped to the copy.
  // The root is named "<name>(Clone)"; position and rotation are in world space.
  GameObject* Instantiate(const GameObject& original);
  GameObject* Instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, Transform* parent);
  // Builds a template object: never awake, never updated, never found by lookups.
  GameObject* CreateTemplate(std::string name);
  // For loaders: a copy whose components are not awake yet (AwakeObjects does that), or a
  // template copy when parent is a template or asTemplate is set.
  GameObject* CloneDeferred(const GameObject& original, Transform* parent, bool asTemplate = false);
  // While a batch is open, new objects and components wait for AwakeObjects.
  void BeginBatch() { ++batch_; }
  void EndBatch() { --batch_; }
  // Deferred to the end of the frame, or delay seconds of game time later.
  void Destroy(Object* target, float delay = 0);
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);

  // --- lookups (indexed; active objects only)
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  // The same objects handed to f one by one, without gathering them first; f must not create,
  // destroy or retag objects meanwhile.
  template <class F>
  void ForEachWithTag(std::string_view tag, F&& f) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (GameObject* go : it->second)
      if (go->activeInHierarchy_ && !go->destroyed_) f(go);
  }
  Component* FindObjectOfType(const TypeRecord& type, bool includeInactive = false) const;
  void FindObjectsOfType(const TypeRecord& type, std::vector<Component*>& out,
                         bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    const TypeRecord* t = TypeRegistry::Of<T>();
    return t ? static_cast<T*>(FindObjectOfType(*t, includeInactive)) : nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    const TypeRecord* t = TypeRegistry::Of<T>();
    if (!t) return out;
    std::vector<Component*> found;
    FindObjectsOfType(*t, found, includeInactive);
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
  }
  // Scene roots in creation order (templates excluded).
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objectCount_; }
  // --- the frame
  // One frame of dt seconds of real time (the runner passes its fixed frame time).
  void Step(float dt);
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Random& random() { return random_; }
  // Runs fn at the end of the current frame, after deferred destruction (scene loads).
  void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }
  // Runs fn when the next frame begins, before anything else in it: this frame is drawn first
  // (scene switches, so that a loading panel shown now is on screen during the load).
  void AtStartOfNextFrame(std::function<void()> fn) { startOfFrame_.push_back(std::move(fn)); }
  // Destroys every object not marked DontDestroyOnLoad, at once.
  void ClearScene();
  // Runs Awake/OnEnable for the objects created under the given roots, in creation order
  // sorted by script execution order (used by the scene loader).
  void AwakeObjects(const std::vector<GameObject*>& roots);

  // --- subsystems: Get makes one on first use, FindSubsystem only looks
  template <class S>
  S& Get() {
    auto& slot = subsystems_[std::type_index(typeid(S))];
    if (!slot) {
      slot = std::make_unique<S>(*this);
      SortSubsystems();
    }
    return static_cast<S&>(*slot);
  }
  // Find looks up objects by name; the subsystem lookup is FindSubsystem<S>().
  template <class S>
  S* Find() const = delete;
  template <class S>
  S* FindSubsystem() const {
    auto it = subsystems_.find(std::type_index(typeid(S)));
    return it == subsystems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }
  void NotifySceneLoaded();
  void NotifySceneUnloading();

  // --- watched transforms (Transform::Watch)
  // f(TransformWatch&) for every watch on a transform that moved, itself or through a parent,
  // since the list was last taken, and empties it. f must not move watched transforms.
  template <class F>
  void TakeMovedWatches(F&& f) {
    for (size_t i = 0; i < moved_.size(); ++i)
      if (Transform* t = moved_[i]) {
        t->movedSlot_ = -1;
        t->ForEachWatchBelow(f);
      }
    moved_.clear();
  }
  // Empties the list unseen: the caller caught up with every transform by other means.
  void DropMovedTransforms();

  // --- scheduler (used through Component)
  uint64_t StartRoutine(Component& owner, Routine&& r);
  void StopRoutines(const Component& owner);
  void StopRoutine(const Component& owner, uint64_t id);
  void AddInvoke(Component& owner, std::string name, std::function<void()> fn, float delay,
                 float rate);
  void CancelInvokes(const Component& owner, std::string_view name);
  bool IsInvoking(const Component& owner, std::string_view name) const;
  Component* runningOwner() const { return runningOwner_; }

  // Internal hooks used by GameObject and Component.
  void OnNameChanged(GameObject& go, const std::string& oldName);
  void OnTagChanged(GameObject& go, const std::string& oldTag);
  void OnLayerChanged(GameObject& go);
  void OnComponentAdded(Component& c);
  void OnActivated(GameObject& go);    // go became active in hierarchy
  void OnDeactivated(GameObject& go);  // go became inactive in hierarchy
  void OnEnabledChanged(Component& c, bool enabled);
  void OnParentChanged(GameObject& go, Transform* oldParent);

  // Calls a hook, logging instead of propagating any exception.
  template <class F>
  void Guard(Component& c, const char* hook, F&& f);

 private:
  friend class Scheduler;
  struct Pending;

  void RunStarts();
  void Dispatch(std::vector<Component*>& list, void (Component::*hook)(), const char* name);
  // Dispatch's loop without its handler, in a file of its own (WorldDispatch.cpp): it calls the
  // hook from list[at] on and leaves `at` on a hook that throws. Where catching is paid for by
  // every call inside a try (the browser build), this keeps the price to one per list.
  void DispatchFrom(std::vector<Component*>& list, size_t& at, void (Component::*hook)());
  void ProcessDestroys();
  void DestroyBatch(std::vector<Object*>& targets);
  void RunDestroyHooks(GameObject& go);
  void DeleteTree(GameObject* go);
  void Unindex(GameObject& go);
  void Index(GameObject& go);
  void AddName(GameObject& go);
  void RemoveName(GameObject& go, const std::string& name);
  void AddTag(GameObject& go);
  void RemoveTag(GameObject& go, const std::string& tag);
  void RemoveType(Component& c);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  // The hook lists' order: by the type's execution order, then by creation.
  static bool DispatchesBefore(const Component* a, const Component* b);
  // Takes the destroyed components (`unlisting_`) out of the hook lists, and the starting list.
  void CompactLists();
  void AwakeComponent(Component& c);
  void CollectAwake(GameObject& go, std::vector<Component*>& out);
  GameObject* CloneTree(const GameObject& src, Transform* parent, bool asTemplate, CloneMap& map,
                        std::vector<std::pair<const Component*, Component*>>& comps);
  void CopyFields(std::vector<std::pair<const Component*, Component*>>& comps, const CloneMap& map);
  void SortSubsystems();
  void CallSubsystems(void (Subsystem::*fn)());

  static World* current_;

  TimeState time_;
  Random random_;
  uint64_t nextSequence_ = 1;
  size_t objectCount_ = 0;
  std::vector<GameObject*> roots_;
  std::vector<std::unique_ptr<GameObject>> templates_;
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameIndex =
      std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;
  NameIndex byName_;
  NameIndex byTag_;
  std::vector<std::vector<Component*>> byType_;  // by TypeRecord::id
  std::vector<Component*> starting_;             // awake, waiting for Start
  std::vector<Component*> fixedList_, updateList_, lateList_, guiList_;
  // Destroys asked for and not yet done, a heap on (due, order asked): a frame looks at the ones
  // due, not at every round's timer still running.
  std::vector<Pending> pendingDestroy_;
  uint64_t destroysAsked_ = 0;
  std::vector<Pending> destroysDue_;                          // a frame's, kept for their room
  std::vector<Object*> destroyBatch_;                         // the same
  std::vector<Component*> unlisting_;                         // destroyed, still in the hook lists
  std::vector<size_t> unlistAt_;                              // where they stand in one list
  std::vector<Handle> objectsToDelete_, componentsToDelete_;  // a batch's, kept for their room
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<std::function<void()>> startOfFrame_;
  std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> subsystems_;
  std::vector<Subsystem*> subsystemOrder_;
  Component* runningOwner_ = nullptr;
  Scheduler scheduler_;            // after the clock it reads
  std::vector<Transform*> moved_;  // watched transforms moved since the list was taken
  friend class Transform;
  int batch_ = 0;  // >0 while a scene or clone is being built: no Awake yet
};

void ReportHookError(Component& c, const char* hook, const char* what);

template <class F>
void World::Guard(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHookError(c, hook, e.what());
  } catch (...) {
    ReportHookError(c, hook, "unknown exception");
  }
}

// Static helpers on the current world, in the style the game's scripts are written in.
GameObject* Instantiate(const GameObject& original);
GameObject* Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T& original, const Vector3& position,
                                                        const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
  GameObject* go = Instantiate(*original.gameObject(), position, rotation, parent);
  return go ? go->GetComponent<T>() : nullptr;
}
// The object at "/Root/Child/..." below these roots, inactive ones included; null if none.
GameObject* FindUnder(const std::vector<GameObject*>& roots, std::string_view path);

void Destroy(Object* target, float delay = 0);
inline void Destroy(const Ref<GameObject>& r, float delay = 0) {
  Destroy(r.get(), delay);
}
void DontDestroyOnLoad(GameObject* go);
GameObject* Find(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType() {
  return World::Current().FindObjectOfType<T>();
}
int RandomRange(int a, int b);
float RandomRange(float a, float b);
Vector3 RandomInsideUnitSphere();

namespace Time {
float time();
float deltaTime();  // the fixed step inside FixedUpdate
float unscaledTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
int64_t frameCount();
}  // namespace Time

}  // namespace sw
