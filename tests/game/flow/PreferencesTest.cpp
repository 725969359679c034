#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "kits/ads/AdService.h"

namespace sw::game::testing {
namespace {

using Progress = LevelFixture;

TEST_F(Progress, FreshInstallDefaults) {
  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.isRate(), 0);
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_TRUE(gm.GameStatus.empty());
  EXPECT_EQ(gm.SessionStatus, 0);
  EXPECT_EQ(gm.playerhealthamount, 100.0f);
  EXPECT_EQ(&gm, &GameManager::Instance());
}

TEST_F(Progress, EveryWriteSavesAllFourKeys) {
  Preferences::Instance().SetCoins(250);
  KeyValueStore& store = SavedData::Store();
  for (const char* key : {"israte", "level", "coins", "rateUs"})
    EXPECT_TRUE(store.HasKey(key)) << key;
  EXPECT_FALSE(store.HasKey("isRate"));  // keys are case-sensitive
  EXPECT_EQ(store.GetInt("coins"), 250);
  Preferences::Instance().SetIsRate(1);
  Preferences::Instance().SetRateUs(0);
  StartNewRun();
  Preferences& again = Preferences::Instance();
  EXPECT_EQ(again.Coins(), 250);
  EXPECT_EQ(again.isRate(), 1);
  EXPECT_EQ(again.RateUs(), 0);
}

TEST_F(Progress, ResetClearsEveryKeyIncludingConsent) {
  kits::AdService::Instance().SetConsent(true);
  Preferences& p = Preferences::Instance();
  p.SetLevel(3);
  p.SetCoins(10);
  p.SetIsRate(1);
  KeyValueStore& store = SavedData::Store();
  store.SetInt("Accepted", 1);
  store.SetInt("NO_OF_TIMES_PLAYED", 4);
  store.SetInt("RATING_RESPONSE", 3);
  ASSERT_TRUE(kits::AdService::Instance().HasConsentChoice());

  p.Reset();
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_FALSE(kits::AdService::Instance().HasConsentChoice());
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.isRate(), 0);
  StartNewRun();
  EXPECT_FALSE(kits::AdService::Instance().HasConsentChoice());
}

TEST_F(Progress, NewRunForgetsTheRunState) {
  GameManager::Instance().CurrentLevel = 3;
  GameManager::Instance().playerhealthamount = 10;
  LevelSelect::selectedCharacter = 2;
  StartNewRun();
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_EQ(GameManager::Instance().playerhealthamount, 100.0f);
  EXPECT_EQ(LevelSelect::selectedCharacter, 0);
}

}  // namespace
}  // namespace sw::game::testing
