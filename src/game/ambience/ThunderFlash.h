// The strike of a thunder object: each time its ThunderControl jumps (to another place or, with
// only one, to the same), its light flashes up to peakIntensity and dies away at fadeRate, the
// scene's ambient light brightens by skyFlash with it, and its audio source plays the
// rumble. Game time, so a paused storm holds still.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class ThunderControl;

class ThunderFlash : public Behaviour {
 public:
  float peakIntensity = 6;                 // [0, 8]
  float fadeRate = 9;                      // [1/s] intensity lost per second after the strike
  Color skyFlash{0.36f, 0.38f, 0.45f, 0};  // added to the ambient light at the peak

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ThunderFlash>& t);

 private:
  void Brighten(float fraction);
  Ref<ThunderControl> control_;  // on the same object, found at start
  float lastJump_ = -1;          // [s] game time of the jump last seen; -1 before the first frame
  Color baseAmbient_;
  float level_ = 0;  // [0, 1] of the peak
};

}  // namespace sw::game
