/*
 * Gives each engine object a slot in a shared table for its lifetime, reusing freed slots under a
 * raised generation so that Resolve can tell stale handles from the new occupant's.
 */
#include "engine/core/Object.h"

#include <vector>

namespace sw {
namespace {

using objects::detail::Slot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<uint32_t> free;
  size_t live = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    // push_back may have moved the array, so the mirrored pointer is refreshed; reusing a slot
    // moves nothing.
    objects::detail::gSlots = t.slots.data();
    objects::detail::gSlotCount = static_cast<uint32_t>(t.slots.size());
  }
  t.slots[index].object = this;
  handle_ = Handle{index, t.slots[index].generation};
  ++t.live;
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  // An old handle {5, 1} no longer matches slot 5 once its generation is 2.
  ++s.generation;
  t.free.push_back(handle_.index);
  --t.live;
}

namespace objects {
namespace detail {
Slot* gSlots = nullptr;
uint32_t gSlotCount = 0;
}  // namespace detail
size_t LiveCount() {
  return table().live;
}
}  // namespace objects

void ThrowDeadReference(const char* typeName) {
  throw DeadReferenceError(std::string("use of a destroyed or missing object of type ") + typeName);
}

}  // namespace sw
