// The crash of a destroyed flying enemy: it pitches nose-down toward 60 degrees while flying
// on at 20 m/s.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class wwenemydead : public Behaviour {
 public:
  static constexpr float kFinalPitch = 60;  // [deg]
  static constexpr float kEase = 0.5f;      // factor per second toward the final pitch
  static constexpr float kSpeed = 20;       // [m/s]

  float pitch() const { return b; }

  void Update() override;
  static void Describe(TypeInfo<wwenemydead>& t);

 private:
  float b = 0;  // [deg] pitch now
};

}  // namespace sw::game
