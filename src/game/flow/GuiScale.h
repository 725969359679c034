// Fits the screen overlays (pictures and texts) on its object and below it, laid out for an
// 800 x 480 screen, to the real screen once when it starts.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class GuiScale : public Behaviour {
 public:
  static constexpr float kReferenceWidth = 800, kReferenceHeight = 480;  // [px]

  int fontSize() const { return fsize; }

  void Start() override;
  static void Describe(TypeInfo<GuiScale>& t);

 private:
  int fsize = 0;  // [px] the last font size set
};

}  // namespace sw::game
