/*
 * Feeds time to the ad service and checks what is on screen, which calls it ignores and how often
 * its callbacks run. The service is one shared instance, so the fixture resets it around each test
 * and gives it a save of its own. An interstitial goes through initialise, load, show, close and
 * cool-down, and a request outside the ready state is dropped. Several tests advance the service
 * by hand with Pass(), while the overlay test steps a World and leaves the ticking to the overlay.
 */
#include <gtest/gtest.h>

#include <optional>

#include <memory>

#include "TempSave.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "kits/ads/AdService.h"
#include "kits/ads/AdsTypes.h"

namespace sw::kits {
namespace {

class Ads : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAdsTypes();
    save_.emplace("ads");
    AdService::ResetForNewRun();
    AdService::SetDisabled(false);
    // A rate of 1 makes the loads succeed, so the tests can count on an ad after loadTime; the
    // no-fill test sets it to 0.
    AdService::Instance().settings().fillRate = 1;
  }
  // Leaves ads switched off for whatever test runs next, and lets go of the save last, after the
  // service has been reset.
  void TearDown() override {
    AdService::ResetForNewRun();
    AdService::SetDisabled(true);
    save_.reset();
  }
  AdService& ads() { return AdService::Instance(); }
  // Real time passing in small frames, as the overlay would report it.
  void Pass(float seconds) {
    // Rounds up to whole ticks of 0.05 s: Pass(0.12f) ticks three times, 0.15 s in all. Zero or a
    // negative time ticks nothing.
    for (float t = 0; t < seconds; t += 0.05f) ads().Tick(0.05f);
  }
  // Optional, so that SetUp() and TearDown() decide when the save begins and ends.
  std::optional<test::TempSave> save_;
};

TEST_F(Ads, ConsentIsStoredAcrossRuns) {
  EXPECT_FALSE(ads().HasConsentChoice());
  ads().SetConsent(true);
  EXPECT_TRUE(ads().HasConsentChoice());
  // Resetting the service and closing the store drops what both hold in memory, so the choice has
  // to be read back from what was written.
  AdService::ResetForNewRun();
  SavedData::Close();
  EXPECT_TRUE(AdService::Instance().HasConsentChoice());
  EXPECT_EQ(SavedData::Store().GetInt(AdService::kConsentKey), 1);
}

TEST_F(Ads, InitializeTwiceIsHarmless) {
  Log::Capture log;
  ads().Initialize();
  Pass(ads().settings().loadTime + 0.1f);
  ASSERT_TRUE(ads().interstitialReady());
  // The second call must keep the ad that is already loaded; starting the load again would make it
  // unready here. Both calls are still logged.
  ads().Initialize();
  EXPECT_TRUE(ads().initialized());
  EXPECT_TRUE(ads().interstitialReady());
  EXPECT_EQ(log.Count("Initialize()"), 2u);
}

TEST_F(Ads, BannerStaysUntilHidden) {
  // A banner asked for too early is remembered and appears with Initialize(), unlike an
  // interstitial, which is dropped.
  ads().ShowBanner(BannerPlacement::Top, BannerKind::Smart);
  EXPECT_FALSE(ads().bannerVisible());  // the networks are not started yet
  ads().Initialize();
  EXPECT_TRUE(ads().bannerVisible());
  // A second request replaces the placement and kind of the banner on screen, with no HideBanner()
  // in between.
  ads().ShowBanner(BannerPlacement::Bottom, BannerKind::Standard);
  EXPECT_EQ(ads().bannerPlacement(), BannerPlacement::Bottom);
  EXPECT_EQ(ads().bannerKind(), BannerKind::Standard);
  Pass(60);
  EXPECT_TRUE(ads().bannerVisible());
  ads().HideBanner();
  EXPECT_FALSE(ads().bannerVisible());
}

TEST_F(Ads, InterstitialOnlyWhenReadyThenCoolsDown) {
  int closed = 0;
  // This request is refused, and its callback must not be kept for later: closed ends at 1, from
  // the ad that really showed.
  ads().ShowInterstitial([&] { ++closed; });
  EXPECT_EQ(ads().showing(), AdService::Showing::None);  // not initialised
  ads().Initialize();
  ads().ShowInterstitial();
  EXPECT_EQ(ads().showing(), AdService::Showing::None);  // still loading
  Pass(ads().settings().loadTime + 0.1f);
  ads().ShowInterstitial([&] { ++closed; });
  ASSERT_EQ(ads().showing(), AdService::Showing::Interstitial);

  ads().Close();  // the close button is not there yet
  EXPECT_EQ(ads().showing(), AdService::Showing::Interstitial);
  Pass(ads().settings().closeDelay);
  ASSERT_TRUE(ads().closeAvailable());
  ads().Close();
  // The second Close() finds nothing showing and must not run the callback again.
  ads().Close();
  EXPECT_EQ(ads().showing(), AdService::Showing::None);
  EXPECT_EQ(closed, 1);

  ads().ShowInterstitial();
  EXPECT_EQ(ads().showing(), AdService::Showing::None);  // cooling down
  Pass(ads().settings().coolDown + 0.1f);
  ads().ShowInterstitial();
  EXPECT_EQ(ads().showing(), AdService::Showing::Interstitial);
}

TEST_F(Ads, NoFillNeverShows) {
  ads().settings().fillRate = 0;
  ads().Initialize();
  // Two minutes is far beyond one load, so later attempts would have had time to succeed as well.
  Pass(120);
  ads().ShowInterstitial();
  EXPECT_EQ(ads().showing(), AdService::Showing::None);
  EXPECT_EQ(ads().adsShown(), 0);
}

TEST_F(Ads, RewardedCallsBackOnceWithTheOutcome) {
  // No Pass() follows: the rewarded video can be shown straight after Initialize(), and the second
  // case shows another without waiting for a cool-down.
  ads().Initialize();
  struct Case {
    const char* name;
    float watch;
    bool skip;
    bool expected;
  } cases[] = {{"watched", 16, false, true}, {"skipped", 6, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    // Starts as the opposite of what is expected, so a callback that never runs can't pass for the
    // right outcome.
    bool result = !c.expected;
    ads().ShowRewardedVideo([&](bool watched) {
      ++calls;
      result = watched;
    });
    ASSERT_EQ(ads().showing(), AdService::Showing::Rewarded);
    ads().Skip();  // too early to skip
    ads().Close();
    EXPECT_EQ(calls, 0);
    Pass(c.watch);
    if (c.skip) {
      ads().Skip();
    } else {
      // After 16 s the video has run to its end, so it is closed rather than skipped and counts as
      // watched. At 6 s it can only be skipped, which reports false.
      EXPECT_FALSE(ads().skipAvailable());
      ads().Close();
    }
    // Late calls on a finished ad must not report a second outcome.
    ads().Close();
    ads().Skip();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(Ads, RewardedWithoutAnAdReportsFalseAtOnce) {
  int calls = 0;
  bool result = true;
  // The callback runs inside the call, so a caller waiting for the outcome is not left hanging
  // when there is no ad.
  ads().ShowRewardedVideo([&](bool w) {
    ++calls;
    result = w;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(result);
}

TEST_F(Ads, OffMeansNothingShowsButCallsAreLogged) {
  AdService::SetDisabled(true);
  Log::Capture log;
  ads().Initialize();
  ads().ShowBanner(BannerPlacement::Top, BannerKind::Smart);
  Pass(10);
  ads().ShowInterstitial();
  // Starts true, so the false below shows that the callback ran even with ads off.
  bool rewarded = true;
  ads().ShowRewardedVideo([&](bool w) { rewarded = w; });
  ads().HideBanner();
  EXPECT_FALSE(ads().initialized());
  EXPECT_FALSE(ads().bannerVisible());
  EXPECT_EQ(ads().showing(), AdService::Showing::None);
  EXPECT_FALSE(rewarded);
  for (const char* call : {"Initialize", "ShowBanner(Top, Smart)", "ShowInterstitial",
                           "ShowRewardedVideo", "HideBanner"})
    EXPECT_TRUE(log.Contains(call)) << call;
}

TEST_F(Ads, OverlayDrawsOverScenesAndSurvivesLoads) {
  World world;
  world.MakeCurrent();
  ads().Initialize();
  ads().ShowBanner(BannerPlacement::Top, BannerKind::Smart);
  for (int i = 0; i < 150; ++i) world.Step(1.0f / 60);  // 2.5 s: the interstitial loads
  GameObject* overlay = ads().overlay();
  ASSERT_NE(overlay, nullptr);
  GameObject* banner = overlay->transform()->Find("Banner")->gameObject();
  EXPECT_TRUE(banner->activeSelf());

  // Clearing the scene must leave the very same overlay object, not a new one built in its place.
  world.ClearScene();
  ASSERT_EQ(ads().overlay(), overlay);
  // Game time frozen: the overlay still counts real time.
  Time::SetTimeScale(0);
  ads().ShowInterstitial();
  ASSERT_EQ(ads().showing(), AdService::Showing::Interstitial);
  GameObject* close = overlay->transform()->Find("FullScreen/Card/Close")->gameObject();
  world.Step(1.0f / 60);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_FALSE(close->activeSelf());
  // 200 frames are about 3.3 s of real time, enough for the close button although game time stands
  // still.
  for (int i = 0; i < 200; ++i) world.Step(1.0f / 60);
  EXPECT_TRUE(close->activeSelf());
}

}  // namespace
}  // namespace sw::kits
