// Goes straight on to the main menu, by its scene name, as soon as it starts (a start scene
// without a notice).
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class LoadScene : public Behaviour {
 public:
  static constexpr const char* kMenuSceneName = "main menu";

  void Start() override;
  static void Describe(TypeInfo<LoadScene>&) {}
};

}  // namespace sw::game
