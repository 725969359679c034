// Power objects appear as children of a spawn point (the hero's hand, the hero, a thrown
// object): the template's own pose counts from that point, not from the world's origin.
#pragma once

#include "engine/core/World.h"

namespace sw::game {

inline GameObject* CloneUnder(World& world, const GameObject& original, Transform& parent) {
  const Transform* t = original.transform();
  return world.Instantiate(original, parent.TransformPoint(t->localPosition()),
                           parent.rotation() * t->localRotation(), &parent);
}

}  // namespace sw::game
