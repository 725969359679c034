// A power's effect (the beam's blast and flames, the speed trail, the web's burst): it goes by
// itself after its life, so that every use of a power leaves nothing behind for long.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class PowerEffect : public Behaviour {
 public:
  float life = 2;  // [s] of game time

  void Awake() override;
  static void Describe(TypeInfo<PowerEffect>& t);
};

}  // namespace sw::game
