/*
 * Keeps a game object's name, tag, layer, active state and components, and reports changes to the
 * world. Added components go through Attach into components_, which GetComponent and SendMessage
 * search. Activation flows down the transform tree: SetActive combines the object's own flag with
 * its parent's state, then UpdateActiveInHierarchy carries the result to the children.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  auto* t = new Transform();
  components_.emplace_back(t);
  // Wired by hand rather than through Attach, so the world gets no OnComponentAdded call for the
  // transform.
  t->gameObject_ = this;
  t->type_ = TypeRegistry::Of<Transform>();
  transform_ = t;
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  world_->OnLayerChanged(*this);
}

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  std::string old = std::move(name_);
  name_ = std::move(name);
  // The world gets the old name as well, since name_ has already changed.
  if (indexed_) world_->OnNameChanged(*this, old);
}

void GameObject::SetTag(std::string tag) {
  if (tag.empty()) tag = "Untagged";
  if (tag == tag_) return;
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  if (indexed_) world_->OnTagChanged(*this, old);
}

std::string GameObject::path() const {
  std::string p;
  for (const Transform* t = transform_; t; t = t->parent()) p = "/" + t->gameObject()->name_ + p;
  return p;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template only records the flag; no hooks run and its children stay as they are.
  if (isTemplate_) return;
  Transform* p = transform_->parent();
  bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, as the children depend on nothing else above them.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add or remove children.
  if (now) {
    world_->OnActivated(*this);
    // Parents come up before their children and go down after them. activeInHierarchy_ is read
    // afresh because OnActivated may have switched this object off again.
    for (size_t i = 0; i < transform_->childCount(); ++i)
      transform_->GetChild(i)->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
  } else {
    for (size_t i = 0; i < transform_->childCount(); ++i)
      transform_->GetChild(i)->gameObject()->UpdateActiveInHierarchy(false);
    world_->OnDeactivated(*this);
  }
}

Component* GameObject::AddComponent(const TypeRecord& type) {
  if (!type.create) {
    Log::Error("AddComponent: type " + type.name + " cannot be created");
    return nullptr;
  }
  return Attach(type.create(), type);
}

Component* GameObject::Attach(Component* c, const TypeRecord& type) {
  components_.emplace_back(c);
  c->gameObject_ = this;
  c->type_ = &type;
  // Runs last, so the world sees the component with its owner and type set.
  world_->OnComponentAdded(*c);
  return c;
}

Component* GameObject::GetComponent(const TypeRecord& type) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->type_ && c->type_->IsA(&type)) return c.get();
  return nullptr;
}

void GameObject::SendMessage(std::string_view method, const Arg& arg, bool requireReceiver) {
  bool received = false;
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || !c->type_) continue;
    const MethodInfo* m = c->type_->FindMethod(method);
    if (!m) continue;
    received = true;
    // Starts true so that a call cut short inside Guard is not reported as an unfit argument.
    bool ok = true;
    world_->Guard(*c, m->name.c_str(), [&] { ok = m->invoke(*m, c, arg); });
    if (!ok)
      Log::Error("SendMessage " + std::string(method) + " on " + path() +
                 ": argument does not fit (" + ArgKindName(m->arg) + " expected)");
  }
  if (!received && requireReceiver)
    Log::Error("SendMessage " + std::string(method) + " on " + path() + " has no receiver");
}

void GameObject::BroadcastMessage(std::string_view method, const Arg& arg) {
  SendMessage(method, arg, false);
  for (size_t i = 0; i < transform_->childCount(); ++i)
    transform_->GetChild(i)->gameObject()->BroadcastMessage(method, arg);
}

}  // namespace sw
