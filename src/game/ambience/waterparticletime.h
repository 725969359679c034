// A splash effect that removes itself one second after its first frame.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class waterparticletime : public Behaviour {
 public:
  static constexpr float kLife = 1;  // [s] of game time

  void Update() override;
  static void Describe(TypeInfo<waterparticletime>&) {}

 private:
  bool asked_ = false;
};

}  // namespace sw::game
