// Wakes the melee enemy's AI a moment (0.01 s of game time) after its object is created, so
// that a freshly spawned enemy has settled before it starts thinking.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class ActiveScripts : public Behaviour {
 public:
  static constexpr float kDelay = 0.01f;  // [s]

  void Start() override;
  static void Describe(TypeInfo<ActiveScripts>&) {}

 private:
  Routine WakeAI();
};

}  // namespace sw::game
