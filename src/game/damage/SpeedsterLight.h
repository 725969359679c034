// Fades the light of a blast: its intensity drops by LightMult a second of game time until
// it is out.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class SpeedsterLight : public Behaviour {
 public:
  float LightMult = 2.0f;  // [1/s] intensity lost per second

  void Update() override;
  static void Describe(TypeInfo<SpeedsterLight>& t);
};

}  // namespace sw::game
