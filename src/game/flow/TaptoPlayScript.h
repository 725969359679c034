// The start screen's "tap to play": its handler goes to the main menu.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class TaptoPlayScript : public Behaviour {
 public:
  void LoadMenuScene();
  static void Describe(TypeInfo<TaptoPlayScript>& t);
};

}  // namespace sw::game
