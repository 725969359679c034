// Makes the lens flare on its object pulse: its brightness swings between 1.0 and 1.3 at 0.5
// a second of game time, so it stands still while the game is paused.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class LensFlare;
}

namespace sw::game {

class LensFlareControl : public Behaviour {
 public:
  static constexpr float kLow = 1.0f, kHigh = 1.3f;
  static constexpr float kRate = 0.5f;  // [1/s] brightness change

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<LensFlareControl>& t);

 private:
  LensFlare* lFlare = nullptr;  // on its own object
  float val = 0;                // [1/s] brightness change now
};

}  // namespace sw::game
