// The frame's hook loop, apart from World.cpp so that it holds no handler: a hook that throws
// unwinds straight out to World::Dispatch, which reports it and goes on with the next one.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sw {

void World::DispatchFrom(std::vector<Component*>& list, size_t& at, void (Component::*hook)()) {
  for (; at < list.size(); ++at) {
    Component* c = list[at];
    if (c->destroyed_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
    runningOwner_ = c;
    (c->*hook)();
  }
}

}  // namespace sw
