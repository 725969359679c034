// Components attach behaviour to a GameObject. Hooks are public virtuals, each optional; the
// registry notes which ones a type overrides so that the frame only visits those.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace sw {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  const TypeRecord* type() const { return type_; }

  // Behaviours can be switched off; other components are always on.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Calls the method by name on every component of this object.
  void SendMessage(std::string_view method, const Arg& arg = {}, bool requireReceiver = true) const;

  // Timed sequences owned by this component; they end when it is destroyed or its object is
  // switched off.
  RoutineHandle StartCoroutine(Routine&& routine);
  void StopAllCoroutines();
  // Stops one routine of this component; a finished one or none is left alone.
  void StopCoroutine(RoutineHandle routine);
  // Repeating and delayed calls in game time, by method name or by function.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void Invoke(std::function<void()> fn, float delay, std::string_view name = {});
  void InvokeRepeating(std::function<void()> fn, float delay, float rate,
                       std::string_view name = {});
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking(std::string_view method = {}) const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  static void Describe(TypeInfo<Component>&) {}

 protected:
  // Only Behaviour-like types let scenes and code switch them off.
  bool canDisable_ = false;

 private:
  friend class GameObject;
  friend class World;
  friend class Scheduler;
  GameObject* gameObject_ = nullptr;
  const TypeRecord* type_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool destroyed_ = false;  // destruction requested
  bool listed_ = false;     // in the world's hook lists (from Start on)
  uint64_t sequence_ = 0;   // creation order, for stable dispatch
  uint32_t typeSlot_ = 0;   // position in the world's index by type
};

// A component that can be enabled and disabled.
class Behaviour : public Component {
 public:
  Behaviour() { canDisable_ = true; }
  static void Describe(TypeInfo<Behaviour>&) {}
};

// Sets or reads `enabled` through the description (scene files and dumps use "enabled").
bool IsBehaviour(const Component* c);

}  // namespace sw

// The template members above are defined in GameObject.h, which every user includes.

namespace sw {

// Hook detection: a type overrides a hook when &T::Hook is not the base's.
#define SW_HOOK_OVERRIDDEN(T, Hook) \
  (!std::is_same_v<decltype(&T::Hook), decltype(&::sw::Component::Hook)>)

template <class T, class Base>
const TypeRecord& TypeRegistry::Register(std::string name) {
  static_assert(!std::is_same_v<Base, detail::NoBase>,
                "Register<T, Base>: name T's registered base class (Behaviour, Component, ...)");
  static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>,
                "Register<T, Base>: T must derive from Base");
  static_assert(std::is_base_of_v<Component, Base>, "Register<T, Base>: Base must be a Component");
  if (const TypeRecord* existing = slot<T>()) return *existing;
  const TypeRecord* parent = slot<Base>();
  if (!parent) detail::ThrowUnregisteredBase(name, detail::ReadableTypeName(typeid(Base)));
  return Record<T>(std::move(name), parent);
}

template <class T>
const TypeRecord& TypeRegistry::Record(std::string name, const TypeRecord* parent) {
  TypeRecord& rec = Add(std::move(name), parent);
  if (parent) {
    rec.fields.fields = parent->fields.fields;
    rec.methods = parent->methods;
    rec.executionOrder = parent->executionOrder;
  }
  rec.fields.name = rec.name;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    rec.create = []() -> Component* { return new T(); };
  rec.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  rec.hooks.awake = SW_HOOK_OVERRIDDEN(T, Awake);
  rec.hooks.onEnable = SW_HOOK_OVERRIDDEN(T, OnEnable);
  rec.hooks.start = SW_HOOK_OVERRIDDEN(T, Start);
  rec.hooks.fixedUpdate = SW_HOOK_OVERRIDDEN(T, FixedUpdate);
  rec.hooks.update = SW_HOOK_OVERRIDDEN(T, Update);
  rec.hooks.lateUpdate = SW_HOOK_OVERRIDDEN(T, LateUpdate);
  rec.hooks.onGUI = SW_HOOK_OVERRIDDEN(T, OnGUI);
  rec.hooks.onDisable = SW_HOOK_OVERRIDDEN(T, OnDisable);
  rec.hooks.onDestroy = SW_HOOK_OVERRIDDEN(T, OnDestroy);
  rec.hooks.collision = SW_HOOK_OVERRIDDEN(T, OnCollisionEnter) ||
                        SW_HOOK_OVERRIDDEN(T, OnCollisionStay) ||
                        SW_HOOK_OVERRIDDEN(T, OnCollisionExit);
  rec.hooks.trigger = SW_HOOK_OVERRIDDEN(T, OnTriggerEnter) ||
                      SW_HOOK_OVERRIDDEN(T, OnTriggerStay) || SW_HOOK_OVERRIDDEN(T, OnTriggerExit);
  slot<T>() = &rec;
  TypeInfo<T> info(rec);
  T::Describe(info);
  return rec;
}

}  // namespace sw
