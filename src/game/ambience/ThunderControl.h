// Moves the thunder object (its flash light and rumble) to the next of its places every ten
// seconds of game time, so the storm strikes around the player rather than in one spot.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class ThunderControl : public Behaviour {
 public:
  std::vector<Ref<Transform>> thunderPoses;  // the places visited, in order

  int index() const { return idx; }
  float lastJumpTime() const { return lastThunderTime; }  // [s] game time

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ThunderControl>& t);

 private:
  float lastThunderTime = 0;   // [s] game time of the last jump
  float thunderInterval = 10;  // [s]
  int idx = 0;                 // entry of thunderPoses in use
};

}  // namespace sw::game
