/*
 * Offers the ad service's calls as methods that Describe registers by name. Awake makes sure a
 * consent choice exists before Start initializes the service, and a rewarded video reports back
 * later through CompleteMethod.
 */
#include "game/flow/MyAddScript.h"

#include "engine/base/Log.h"
#include "kits/ads/AdService.h"

namespace sw::game {

using kits::AdService;

void MyAddScript::Awake() {
  AdService& ads = AdService::Instance();
  // A choice already made is left as it is.
  if (!ads.HasConsentChoice()) ads.SetConsent(true);
}

void MyAddScript::Start() {
  AdService& ads = AdService::Instance();
  if (ads.HasConsentChoice()) ads.Initialize();
}

void MyAddScript::ShowBanner() {
  AdService::Instance().ShowBanner(kits::BannerPlacement::Bottom, kits::BannerKind::Smart);
}

void MyAddScript::HideBanner() {
  AdService::Instance().HideBanner();
}

void MyAddScript::ShowInterstitial() {
  AdService::Instance().ShowInterstitial();
}

void MyAddScript::ShowRewardedVideo() {
  // The ad service outlives this component: the callback must not touch it once it is gone.
  Ref<MyAddScript> self(this);
  AdService::Instance().ShowRewardedVideo([self](bool completed) {
    // The reference gives null once the component is gone, and the result is then dropped.
    if (MyAddScript* me = self.get()) me->CompleteMethod(completed);
  });
}

void MyAddScript::CompleteMethod(bool completed) {
  // A video that was not completed does nothing here; a completed one is only logged.
  if (completed) Log::Info("Reward Given");
}

void MyAddScript::Describe(TypeInfo<MyAddScript>& t) {
  t.Method("ShowBanner", &MyAddScript::ShowBanner)
      .Method("HideBanner", &MyAddScript::HideBanner)
      .Method("ShowInterstitial", &MyAddScript::ShowInterstitial)
      .Method("ShowRewardedVideo", &MyAddScript::ShowRewardedVideo)
      .Method("CompleteMethod", &MyAddScript::CompleteMethod);
}

}  // namespace sw::game
