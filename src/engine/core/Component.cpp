/*
 * Forwards most calls to the owning GameObject or its World, passing the component along so that
 * the world knows whose routines and timed calls are meant. gameObject_ starts out null:
 * transform(), SetEnabled() and isActiveAndEnabled() allow for that, while the other forwarding
 * members need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw {

Component::~Component() = default;

Transform* Component::transform() const {
  return gameObject_ ? gameObject_->transform() : nullptr;
}
World& Component::world() const {
  return gameObject_->world();
}
const std::string& Component::name() const {
  return gameObject_->name();
}
const std::string& Component::tag() const {
  return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
  return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool on) {
  // Setting the current value again returns early, so the world hears only of real changes.
  if (!canDisable_ || enabled_ == on) return;
  enabled_ = on;
  if (gameObject_) gameObject_->world().OnEnabledChanged(*this, on);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SendMessage(std::string_view method, const Arg& arg, bool requireReceiver) const {
  gameObject_->SendMessage(method, arg, requireReceiver);
}

RoutineHandle Component::StartCoroutine(Routine&& routine) {
  return RoutineHandle(world().StartRoutine(*this, std::move(routine)));
}
void Component::StopAllCoroutines() {
  world().StopRoutines(*this);
}
void Component::StopCoroutine(RoutineHandle routine) {
  if (routine) world().StopRoutine(*this, routine.id());
}

void Component::Invoke(std::string_view method, float delay) {
  // The negative rate marks a call that does not repeat.
  InvokeRepeating(method, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
  // The name is resolved now rather than when the delay ends, so a misspelled method is logged at
  // once and nothing is scheduled.
  const MethodInfo* m = type_ ? type_->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error("Invoke: " + std::string(type_ ? type_->name : "?") + " has no method \"" +
               std::string(method) + "\"");
    return;
  }
  // The callback holds bare pointers to the component and the method record, so both must outlive
  // the pending call.
  Component* self = this;
  world().AddInvoke(
      *this, std::string(method), [self, m] { m->invoke(*m, self, Arg{}); }, delay, rate);
}

void Component::Invoke(std::function<void()> fn, float delay, std::string_view name) {
  world().AddInvoke(*this, std::string(name), std::move(fn), delay, -1.0f);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float rate,
                                std::string_view name) {
  world().AddInvoke(*this, std::string(name), std::move(fn), delay, rate);
}

void Component::CancelInvoke() {
  // The empty name asks for all of this component's calls, so CancelInvoke("") makes the same
  // request.
  world().CancelInvokes(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
  world().CancelInvokes(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
  return world().IsInvoking(*this, method);
}

bool IsBehaviour(const Component* c) {
  return dynamic_cast<const Behaviour*>(c) != nullptr;
}

}  // namespace sw
