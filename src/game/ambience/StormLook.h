// Turns the scene's look stormy while its object is on (a mission under a storm): darker sky,
// denser grey fog, dimmer ambient light and sun. Switched off, it gives the scene back the
// look it had.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Light;
class RenderSettings;
}  // namespace sw

namespace sw::game {

class StormLook : public Behaviour {
 public:
  Color skyTopColor{0.16f, 0.18f, 0.22f, 1};
  Color skyHorizonColor{0.38f, 0.4f, 0.44f, 1};
  Color fogColor{0.36f, 0.38f, 0.42f, 1};
  float fogDensity = 0.014f;  // [1/m]
  Color ambientLight{0.3f, 0.32f, 0.36f, 1};
  float sunIntensity = 0.45f;  // [0, 8]

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeInfo<StormLook>& t);

 private:
  struct Look {
    Color skyTop, skyHorizon, fog, ambient;
    float fogDensity = 0, sun = 0;
  };
  Look saved_;
  RenderSettings* settings_ = nullptr;
  Light* sun_ = nullptr;
};

}  // namespace sw::game
