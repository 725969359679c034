// A named thing in a scene: a transform, a tag, a layer, an active flag and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace sw {

class World;

class GameObject final : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  // Takes a view, so testing against a literal builds no temporary string.
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  // Dereferences world_ without a null check, so it is valid only for an object that was given its
  // world.
  World& world() const { return *world_; }
  // Template objects are the originals that clones are made from; they never run.
  bool isTemplate() const { return isTemplate_; }
  // "/Root/Child" path from the scene root.
  std::string path() const;
  bool dontDestroyOnLoadFlag() const { return dontDestroyOnLoad_; }

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeRecord& type);
  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const TypeRecord& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same into out (cleared first), allocation-free once it has grown.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every component that has it. With requireReceiver and no
  // receiver, the debug log gets an error; nothing throws.
  void SendMessage(std::string_view method, const Arg& arg = {}, bool requireReceiver = true);
  void BroadcastMessage(std::string_view method, const Arg& arg = {});

  ~GameObject() override;

 private:
  friend class World;
  friend class Scheduler;
  friend class Transform;
  // Private, so only the friends above can create a game object.
  explicit GameObject(World& world, std::string name);
  Component* Attach(Component* c, const TypeRecord& type);
  void UpdateActiveInHierarchy(bool parentActive);

  World* world_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // The object's own switch. The component searches below and the scheduler test
  // activeInHierarchy_ instead.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set once the object is placed in the world
  bool isTemplate_ = false;
  bool destroyed_ = false;
  bool dontDestroyOnLoad_ = false;
  bool indexed_ = false;
  uint32_t nameSlot_ = 0;  // position in the world's name and tag indices
  uint32_t tagSlot_ = 0;
  Transform* transform_ = nullptr;
  // Owns the components. Each sits in its own allocation, so growing the vector does not move them
  // and pointers returned by the getters stay valid until the component itself is freed.
  std::vector<std::unique_ptr<Component>> components_;
};

// Looks T up in the type registry and leaves creation to the TypeRecord overload. The static_cast
// does no check, so it relies on that overload returning an object of the type the record
// describes. An unregistered T must end in the throw, because the next line dereferences the
// record.
template <class T>
T* GameObject::AddComponent() {
  const TypeRecord* type = TypeRegistry::Of<T>();
  if (!type) detail::ThrowUnregisteredType(typeid(T));
  return static_cast<T*>(AddComponent(*type));
}

// Scans in list order and returns the first match. The dynamic_cast lets T be a base class or an
// interface, not just the exact type. A component marked destroyed can still be in the list, hence
// the second test.
template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  return out;
}

}  // namespace sw

#include "engine/core/Transform.h"

namespace sw {

// Depth first, starting with this object. If child A has no T but A's own child does, that one is
// returned before a T on A's sibling B.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object ends the search for its whole subtree. Templates are let through, so their
  // parts can be found without includeInactive.
  if (!includeInactive && !activeInHierarchy_ && !isTemplate_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  GetComponentsInChildren(out, includeInactive);
  return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  // clear() keeps the capacity, which is what lets a reused vector stop allocating.
  out.clear();
  // A lambda cannot name itself, so it receives itself as self to recurse. This avoids the cost of
  // a std::function.
  auto visit = [&](auto& self, const GameObject* go) -> void {
    if (!includeInactive && !go->activeInHierarchy_ && !go->isTemplate_) return;
    for (const auto& c : go->components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* child : go->transform_->children()) self(self, child->gameObject());
  };
  visit(visit, this);
}

// Starts at this object, so its own component wins over one on an ancestor. Active flags are not
// looked at.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

// These forwarders are defined here because they need the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace sw
