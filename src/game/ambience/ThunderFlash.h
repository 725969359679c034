// The strike of a thunder object: each time the object is moved to a new place (by
// ThunderControl), its light flashes up to peakIntensity and dies away at fadeRate, and its
// audio source plays the rumble. Game time, so a paused storm holds still.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class ThunderFlash : public Behaviour {
 public:
  float peakIntensity = 6;  // [0, 8]
  float fadeRate = 9;       // [1/s] intensity lost per second after the strike

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ThunderFlash>& t);

 private:
  Vector3 lastPosition_{0, 0, 0};
};

}  // namespace sw::game
