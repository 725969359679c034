// On a power button of the level's HUD: the button is for the listed heroes only, and hides
// itself when the mission starts with any other. Its key (a named input button, "Fly") clicks
// it as a tap would, while it can be clicked and game time runs.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sw {
class Button;
}

namespace sw::game {

class HeroButton : public Behaviour {
 public:
  std::vector<int> heroes;  // LevelSelect::selectedCharacter values that show it; empty: all
  std::string key;          // named input button; empty: taps only

  void Awake() override;
  void Update() override;
  static void Describe(TypeInfo<HeroButton>& t);

 private:
  Button* button_ = nullptr;
};

}  // namespace sw::game
