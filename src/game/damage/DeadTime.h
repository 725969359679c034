// Removes its object LifeTime seconds of game time after it starts (spent effects, wrecks).
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class DeadTime : public Behaviour {
 public:
  float LifeTime = 3.0f;  // [s]

  void Start() override;
  static void Describe(TypeInfo<DeadTime>& t);
};

}  // namespace sw::game
