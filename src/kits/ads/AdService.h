// The ad mediation layer: one instance for the whole run, outliving scene loads. No outside
// ad network is reachable, so it mediates over a built-in house-ad network: banners, full
// screen interstitials with a close button, and rewarded videos with a countdown and a skip.
// Nothing blocks the caller; what shows is drawn by the AdOverlay object of the current world
// on unscaled time. Every call goes to the debug log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace sw {
class GameObject;
}

namespace sw::kits {

enum class BannerPlacement { Top = 0, Bottom = 1 };
enum class BannerKind { Standard = 0, Smart = 1 };  // Smart: the full screen width

class AdService {
 public:
  // Where the consent choice is stored (1 granted, 0 refused); absent: no choice made.
  static constexpr const char* kConsentKey = "ads.consent";

  struct Settings {
    float fillRate = 0.75f;        // [0, 1] chance that a load attempt brings an ad
    float loadTime = 2.0f;         // [s] from a request to the network to its answer
    float retryDelay = 10.0f;      // [s] after a load without fill
    float coolDown = 30.0f;        // [s] after an interstitial closes, before the next can load
    float closeDelay = 3.0f;       // [s] before an interstitial's close button appears
    float rewardedLength = 15.0f;  // [s] of a rewarded video
    float skipDelay = 5.0f;        // [s] before a rewarded video can be skipped
    uint32_t seed = 12345;         // fill decisions, so runs repeat
  };

  enum class Showing { None, Interstitial, Rewarded };

  static AdService& Instance();
  // Ends the run's session: a rewarded video still showing reports false, everything is
  // forgotten and the next Instance() starts afresh.
  static void ResetForNewRun();
  // Ads off (--no-ads) or on for the whole process, whatever STORMWING_NO_ADS says; without a
  // call, STORMWING_NO_ADS=1 turns them off.
  static void SetDisabled(bool off);
  static bool disabled();

  // --- the operations the game calls
  bool HasConsentChoice() const;
  void SetConsent(bool granted);
  void Initialize();
  void ShowBanner(BannerPlacement placement, BannerKind kind);
  void HideBanner();
  void ShowInterstitial(std::function<void()> onClosed = {});
  void ShowRewardedVideo(std::function<void(bool)> onFinished);

  // --- state, for the overlay and tests
  Settings& settings() { return settings_; }
  bool initialized() const { return initialized_; }
  bool bannerVisible() const { return bannerWanted_ && initialized_ && !disabled(); }
  BannerPlacement bannerPlacement() const { return placement_; }
  BannerKind bannerKind() const { return kind_; }
  bool interstitialReady() const { return ready_; }
  Showing showing() const { return showing_; }
  float showingTime() const { return showingTime_; }  // [s] since the current ad appeared
  bool closeAvailable() const;
  bool skipAvailable() const;
  float rewardedRemaining() const;  // [s]
  int adsShown() const { return shown_; }

  // Advances loading and countdowns by real time (the overlay calls it every frame).
  void Tick(float unscaledDeltaTime);
  // The overlay's buttons.
  void Close();
  void Skip();

  // The overlay object of the current world, created when needed; null without a world.
  GameObject* overlay();

 private:
  AdService();
  void RequestLoad(float delay);
  void FinishRewarded(bool watched);
  float NextRandom();

  Settings settings_;
  bool initialized_ = false;
  bool bannerWanted_ = false;
  BannerPlacement placement_ = BannerPlacement::Top;
  BannerKind kind_ = BannerKind::Smart;
  bool ready_ = false;
  bool loading_ = false;
  float loadLeft_ = 0;  // [s]
  Showing showing_ = Showing::None;
  float showingTime_ = 0;
  int shown_ = 0;
  uint32_t rng_ = 0;
  std::function<void()> onClosed_;
  std::function<void(bool)> onFinished_;
  Ref<GameObject> overlay_;
};

}  // namespace sw::kits
