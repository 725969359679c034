// Hides and locks the mouse cursor when it starts (scenes played with touch controls).
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class HideMouse : public Behaviour {
 public:
  void Start() override;
  static void Describe(TypeInfo<HideMouse>&) {}
};

}  // namespace sw::game
