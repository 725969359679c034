// Runs the fillAmount of the Image on its object from 0 to 1 over a duration, again and again
// when looping: loading dials, cooldown demos. Interface time: it runs while the game is paused.
#pragma once

#include "engine/core/Component.h"

namespace sw {

class FillAnimator : public Behaviour {
 public:
  float duration = 2;  // [s] of unscaled time from empty to full
  bool loop = true;

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<FillAnimator>& t);

 private:
  float elapsed_ = 0;  // [s]
};

}  // namespace sw
