// Removes its object a set time after it appears: wrecks, splashes, dust clouds.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class DeadTime : public Behaviour {
 public:
  float LifeTime = 3;  // [s]

  void Start() override;
  static void Describe(TypeInfo<DeadTime>& t);
};

}  // namespace sw::game
