// Fades the Light on its object from one intensity to another over a duration, then holds,
// or swings back and forth (pingPong): flickering fires, warning lamps, demo scenes.
#pragma once

#include "engine/core/Component.h"

namespace sw {

class LightFader : public Behaviour {
 public:
  float fromIntensity = 0;  // [0, 8]
  float toIntensity = 1;    // [0, 8]
  float duration = 1;       // [s] of game time for one way
  bool pingPong = true;

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<LightFader>& t);

 private:
  float elapsed_ = 0;  // [s]
};

}  // namespace sw
