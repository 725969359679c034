// Every engine object (game objects and components) lives in one process-wide slot table, so
// that a weak handle can tell whether its target still exists. A destroyed object's slot gets a
// new generation: old handles then resolve to none instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace sw {

struct Handle {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

namespace objects {
namespace detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// Kept in step with the slot vector so that resolving a handle is two loads and a compare.
extern Slot* gSlots;
extern uint32_t gSlotCount;
}  // namespace detail

inline Object* Resolve(Handle h) {
  if (h.index == 0 || h.index >= detail::gSlotCount) return nullptr;
  const detail::Slot& s = detail::gSlots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}
size_t LiveCount();
}  // namespace objects

// Thrown when code dereferences a handle whose object is gone. The frame loop catches it,
// logs it and goes on with the next callback, so one bad reference never takes the game down.
class DeadReferenceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};
[[noreturn]] void ThrowDeadReference(const char* typeName);

// A weak reference. Compares equal to nullptr once its object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return static_cast<T*>(objects::Resolve(h_)); }
  T* operator->() const {
    T* p = get();
    if (!p) ThrowDeadReference(typeid(T).name());
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  Handle handle() const { return h_; }
  void Reset() { h_ = {}; }

 private:
  Handle h_;
};

}  // namespace sw
