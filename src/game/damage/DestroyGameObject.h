// Removes its object destroyTime seconds of game time after it starts.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class DestroyGameObject : public Behaviour {
 public:
  float destroyTime = 0;  // [s]

  void Start() override;
  static void Describe(TypeInfo<DestroyGameObject>& t);
};

}  // namespace sw::game
