// Ad buttons for any scene: the same consent step as the main menu, then banner, interstitial
// and rewarded-video handlers. A finished rewarded video is only logged; no reward is granted.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class MyAddScript : public Behaviour {
 public:
  void Awake() override;
  void Start() override;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  void CompleteMethod(bool completed);

  static void Describe(TypeInfo<MyAddScript>& t);
};

}  // namespace sw::game
