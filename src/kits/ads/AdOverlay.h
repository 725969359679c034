// Draws what the ad service shows, over every scene: the banner strip and the full-screen ad
// card with its close and skip buttons. One per world, kept across scene loads, on a canvas
// above all others. Runs on unscaled time so ads work while the game is frozen.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Text;
class UIRect;
}  // namespace sw

namespace sw::kits {

class AdOverlay : public Behaviour {
 public:
  static constexpr int kSortingOrder = 1000;

  // Builds the overlay object (marked to survive scene loads) in world.
  static GameObject* Create(World& world);

  void Update() override;
  static void Describe(TypeInfo<AdOverlay>& t);

 private:
  void Sync();
  Ref<GameObject> banner_, fullScreen_, close_, skip_;
  Ref<UIRect> bannerRect_;
  Ref<Text> title_, body_, countdown_;
  int shownSecond_ = -1;  // the countdown's last drawn value
  int shownMode_ = -1;
};

}  // namespace sw::kits
