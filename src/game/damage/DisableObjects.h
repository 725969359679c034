// Switches off the box collider of its object and makes it solid again, from an animation
// event or a scene handler ("Disable"), once the thing it belonged to has been knocked over.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class DisableObjects : public Behaviour {
 public:
  void Disable();
  static void Describe(TypeInfo<DisableObjects>& t);
};

}  // namespace sw::game
