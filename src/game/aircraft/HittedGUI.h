// Hit flashes over the screen while the jet is struck: a bullet hit lights two of five overlays
// picked at random, a missile hit all of them; each fades out at 0.2 alpha per second of game
// time. The overlays are OverlayTextures whose doubled tint (0.5 grey) shows the picture as it is.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw {
class OverlayTexture;
}

namespace sw::game {

class HittedGUI : public Behaviour {
 public:
  static constexpr int kPicks = 5;          // a bullet hit picks among the first five overlays
  static constexpr float kLit = 0.5f;       // alpha of a fresh flash
  static constexpr float kFadeRate = 0.2f;  // [alpha/s]

  std::vector<Ref<OverlayTexture>> hittedGUI;  // at least five

  void HittedBullet();
  void HittedMissile();

  void Update() override;
  static void Describe(TypeInfo<HittedGUI>& t);

 private:
  void Light(size_t i);
};

}  // namespace sw::game
