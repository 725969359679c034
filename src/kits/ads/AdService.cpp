/*
 * Runs ads as a small state machine, moved on by the overlay's ticks and by the game's calls.
 * Initialize() starts a load, Tick() counts it down and draws a random number for whether an
 * interstitial is ready, and ShowInterstitial() uses that one up. A rewarded video needs no load,
 * just an initialised service with nothing else showing. Close() and Skip() act once the showing
 * time allows it, clear the state and then run the caller's callback.
 */
#include "kits/ads/AdService.h"

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "kits/ads/AdOverlay.h"

namespace sw::kits {

namespace {

std::unique_ptr<AdService>& Slot() {
  static std::unique_ptr<AdService> one;
  return one;
}

// -1: follow STORMWING_NO_ADS; 0 on; 1 off.
int& Forced() {
  static int forced = -1;
  return forced;
}

const char* Name(BannerPlacement p) {
  return p == BannerPlacement::Top ? "Top" : "Bottom";
}
const char* Name(BannerKind k) {
  return k == BannerKind::Smart ? "Smart" : "Standard";
}

void Note(const std::string& what) {
  Log::Info("AdService: " + what);
}

}  // namespace

AdService& AdService::Instance() {
  auto& one = Slot();
  if (!one) one.reset(new AdService());
  return *one;
}

void AdService::ResetForNewRun() {
  auto& one = Slot();
  if (!one) return;
  // Done while the slot is still filled, so a callback that asks for Instance() gets this service
  // and not a second one.
  if (one->showing_ == Showing::Rewarded) one->FinishRewarded(false);
  // The overlay survives scene loads, so it has to be destroyed by hand.
  if (GameObject* go = one->overlay_.get()) go->world().DestroyImmediate(go);
  one.reset();
}

void AdService::SetDisabled(bool off) {
  Forced() = off ? 1 : 0;
}

bool AdService::disabled() {
  if (Forced() >= 0) return Forced() == 1;
  const char* env = std::getenv("STORMWING_NO_ADS");
  // Just the exact text "1" counts; "true" leaves ads on.
  return env && std::strcmp(env, "1") == 0;
}

AdService::AdService() : rng_(settings_.seed) {}

bool AdService::HasConsentChoice() const {
  // Read from the store every time: a reset of the saved progress clears the choice at once.
  bool has = SavedData::Store().HasKey(kConsentKey);
  Note(std::string("HasConsentChoice() -> ") + (has ? "true" : "false"));
  return has;
}

void AdService::SetConsent(bool granted) {
  Note(std::string("SetConsent(") + (granted ? "true" : "false") + ")");
  KeyValueStore& store = SavedData::Store();
  store.SetInt(kConsentKey, granted ? 1 : 0);
  store.Save();
}

void AdService::Initialize() {
  if (disabled()) {
    Note("Initialize() ignored: ads are off");
    return;
  }
  if (initialized_) {
    Note("Initialize() again: already running");
    return;
  }
  Note("Initialize()");
  initialized_ = true;
  // Seeded again here, so a seed changed through settings() before this call takes effect.
  rng_ = settings_.seed;
  RequestLoad(settings_.loadTime);
  // Needed for loading as well as drawing: the overlay's Update() is what calls Tick().
  overlay();
}

void AdService::ShowBanner(BannerPlacement placement, BannerKind kind) {
  Note(std::string("ShowBanner(") + Name(placement) + ", " + Name(kind) + ")" +
       (disabled()      ? " ignored: ads are off"
        : !initialized_ ? ": shown once initialised"
                        : ""));
  if (disabled()) return;
  bannerWanted_ = true;
  placement_ = placement;
  kind_ = kind;
  overlay();
}

void AdService::HideBanner() {
  Note("HideBanner()");
  bannerWanted_ = false;
}

void AdService::ShowInterstitial(std::function<void()> onClosed) {
  if (disabled()) {
    Note("ShowInterstitial() ignored: ads are off");
    return;
  }
  // onClosed is dropped, not called, when no ad can show, so the caller must not wait for it.
  if (!ready_ || showing_ != Showing::None) {
    Note("ShowInterstitial(): no ad ready");
    return;
  }
  Note("ShowInterstitial(): showing");
  ready_ = false;
  showing_ = Showing::Interstitial;
  showingTime_ = 0;
  ++shown_;
  onClosed_ = std::move(onClosed);
  overlay();
}

void AdService::ShowRewardedVideo(std::function<void(bool)> onFinished) {
  // Without an ad the callback still runs once, with false, so the caller never waits.
  if (disabled() || !initialized_ || showing_ != Showing::None) {
    Note(std::string("ShowRewardedVideo(): ") +
         (disabled()      ? "ads are off"
          : !initialized_ ? "not initialised"
                          : "another ad is showing") +
         ", not rewarded");
    if (onFinished) onFinished(false);
    return;
  }
  Note("ShowRewardedVideo(): showing");
  showing_ = Showing::Rewarded;
  showingTime_ = 0;
  ++shown_;
  onFinished_ = std::move(onFinished);
  overlay();
}

bool AdService::closeAvailable() const {
  if (showing_ == Showing::Interstitial) return showingTime_ >= settings_.closeDelay;
  if (showing_ == Showing::Rewarded) return showingTime_ >= settings_.rewardedLength;
  return false;
}

bool AdService::skipAvailable() const {
  return showing_ == Showing::Rewarded && showingTime_ >= settings_.skipDelay &&
         showingTime_ < settings_.rewardedLength;
}

float AdService::rewardedRemaining() const {
  if (showing_ != Showing::Rewarded) return 0;
  float left = settings_.rewardedLength - showingTime_;
  return left > 0 ? left : 0;
}

void AdService::Tick(float dt) {
  if (showing_ != Showing::None) showingTime_ += dt;
  // A rewarded video does not hold up the load of the next interstitial.
  if (!loading_ || showing_ == Showing::Interstitial) return;
  loadLeft_ -= dt;
  if (loadLeft_ > 0) return;
  loading_ = false;
  // At 0.75 a draw of 0.74 fills and 0.75 does not. Draws stay below 1, so a rate of 1 fills every
  // time and 0 never does.
  if (NextRandom() < settings_.fillRate) {
    ready_ = true;
    Note("interstitial loaded");
  } else {
    Note("interstitial: no fill, retrying");
    RequestLoad(settings_.retryDelay);
  }
}

void AdService::Close() {
  if (!closeAvailable()) return;
  if (showing_ == Showing::Interstitial) {
    Note("interstitial closed");
    showing_ = Showing::None;
    RequestLoad(settings_.coolDown);
    // The state is already back to None and the callback is moved out before it runs, so it may
    // show another ad and store a new callback without this call wiping it.
    if (auto fn = std::move(onClosed_)) {
      onClosed_ = nullptr;
      fn();
    }
  } else if (showing_ == Showing::Rewarded) {
    FinishRewarded(true);
  }
}

void AdService::Skip() {
  if (!skipAvailable()) return;
  FinishRewarded(false);
}

void AdService::FinishRewarded(bool watched) {
  Note(std::string("rewarded video ") + (watched ? "watched to the end" : "skipped"));
  showing_ = Showing::None;
  auto fn = std::move(onFinished_);
  onFinished_ = nullptr;
  if (fn) fn(watched);
}

void AdService::RequestLoad(float delay) {
  // At most one interstitial is held; while it waits, no further load starts.
  if (ready_) return;
  loading_ = true;
  loadLeft_ = delay;
}

// The state must not be zero, since xorshift never leaves zero.
float AdService::NextRandom() {
  // xorshift32: the fill decisions repeat with the seed, whatever else uses random numbers.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Keeps the top 24 bits, which a float holds exactly: the largest, 16777215 / 16777216, is still
  // below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

GameObject* AdService::overlay() {
  World* world = World::current();
  if (!world) return nullptr;
  GameObject* go = overlay_.get();
  if (go && &go->world() == world) return go;
  // Create() already reads this service for its first Sync(), before overlay_ is set; that path
  // must not call overlay(), or it would build overlays without end.
  go = AdOverlay::Create(*world);
  overlay_ = go;
  return go;
}

}  // namespace sw::kits
