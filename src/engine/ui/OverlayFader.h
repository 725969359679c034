// Fades the screen overlays on its object (an OverlayTexture, an OverlayText or both): their
// alpha goes from fromAlpha to toAlpha times what it was at start, over a duration, then holds
// or swings back (pingPong). Interface time: it runs while the game is paused.
#pragma once

#include "engine/core/Component.h"

namespace sw {

class OverlayFader : public Behaviour {
 public:
  float fromAlpha = 1;  // [0, 1] of the overlay's own alpha
  float toAlpha = 0;    // [0, 1]
  float duration = 1;   // [s] of unscaled time for one way
  bool pingPong = false;

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<OverlayFader>& t);

 private:
  void Apply(float factor);
  float elapsed_ = 0;       // [s]
  float textureAlpha_ = 0;  // the overlays' alpha at start
  float textAlpha_ = 0;
};

}  // namespace sw
