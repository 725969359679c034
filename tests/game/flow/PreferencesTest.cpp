/*
 * Checks how progress is saved, read back and wiped, using the real store and the singletons that
 * sit on it. A test puts values in the store, calls StartNewRun() so that what was held in memory
 * is dropped, and then sees what the singletons read. Two tests also put values there that the
 * game would not have written, and catch the report lines through a problem sink. The last one
 * covers the opposite case, state that must not outlive a run.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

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
  // SetCoins() is the only setter called so far, so the other three keys can only be there because
  // one write saves the whole set.
  KeyValueStore& store = SavedData::Store();
  for (const char* key : {"israte", "level", "coins", "rateUs"})
    EXPECT_TRUE(store.HasKey(key)) << key;
  EXPECT_FALSE(store.HasKey("isRate"));  // keys are case-sensitive
  EXPECT_EQ(store.GetInt("coins"), 250);
  Preferences::Instance().SetIsRate(1);
  Preferences::Instance().SetRateUs(0);
  // Drops the values held in memory, so the checks below read what reached the store.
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
  // These keys are written straight to the store, past Preferences, to show that Reset() is not
  // limited to the four values it has setters for.
  store.SetInt("Accepted", 1);
  store.SetInt("NO_OF_TIMES_PLAYED", 4);
  store.SetInt("RATING_RESPONSE", 3);
  // Without this the check after the reset could pass simply because no choice had ever been
  // stored.
  ASSERT_TRUE(kits::AdService::Instance().HasConsentChoice());

  p.Reset();
  // An empty store means Reset() does not write the defaults back: the four values below are what
  // missing keys read as.
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_FALSE(kits::AdService::Instance().HasConsentChoice());
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.isRate(), 0);
  StartNewRun();
  EXPECT_FALSE(kits::AdService::Instance().HasConsentChoice());
}

// Values the game never writes, found in the save (edited, damaged, an old version): each is
// reported once and read as missing, so that a level of 0 cannot lock every mission.
TEST_F(Progress, UnusableStoredValuesCountAsMissing) {
  // The second text is pasted into the SQL as it stands, so it carries its own quotes: 'abc' is
  // text, x'00ff' a blob, 2.5 a real number. 4294967297 is 2^32 + 1; cut to 32 bits it would pass
  // for level 1, which is also the default, so only the report tells the two apart.
  const std::pair<const char*, const char*> cases[] = {
      {"level", "'abc'"}, {"level", "x'00ff'"}, {"level", "0"},
      {"level", "-7"},    {"level", "2.5"},     {"coins", "-1"},
      {"israte", "2"},    {"rateUs", "'yes'"},  {"level", "4294967297"},
  };
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(std::string(key) + " = " + value);
    StartNewRun();
    std::vector<std::string> told;
    KeyValueStore::SetProblemSink([&](const std::string& line) { told.push_back(line); });
    {
      KeyValueStore& store = SavedData::Store();
      // Each value differs from its default (1, 0, 0, 1), so a key that falls back shows, and so
      // does a neighbour that wrongly falls back with it.
      store.SetInts({{"level", 3}, {"coins", 5}, {"israte", 1}, {"rateUs", 0}});
      sqlite3* db = nullptr;
      // A second connection to the same file, because SetInt() cannot put text or a blob in a row.
      ASSERT_EQ(sqlite3_open(store.path().c_str(), &db), SQLITE_OK);
      const std::string sql =
          std::string("UPDATE kv SET value = ") + value + " WHERE key = '" + key + "'";
      // EXPECT, not ASSERT: the connection must still be closed when the update fails.
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    }
    // Asked for only after the row is damaged, so that the first load of this run meets the bad
    // value.
    Preferences& p = Preferences::Instance();
    // The damaged key is expected at its default, the others at the stored value: for coins = -1
    // that is 3, 0, 1, 0.
    const int expected[] = {
        std::string(key) == "level" ? 1 : 3, std::string(key) == "coins" ? 0 : 5,
        std::string(key) == "israte" ? 0 : 1, std::string(key) == "rateUs" ? 1 : 0};
    EXPECT_EQ(p.Level(), expected[0]);
    EXPECT_EQ(p.Coins(), expected[1]);
    EXPECT_EQ(p.isRate(), expected[2]);
    EXPECT_EQ(p.RateUs(), expected[3]);
    // A second load meets the same bad row and must not report it again.
    p.Load();
    ASSERT_EQ(told.size(), 1u) << "reported once";
    EXPECT_NE(told[0].find(std::string("'") + key + "'"), std::string::npos) << told[0];
    EXPECT_EQ(SavedData::Store().notice(), "Some saved progress could not be read");
    // The sink holds a reference to told, which ends with this pass of the loop.
    KeyValueStore::SetProblemSink(nullptr);
  }
}

// A level past the last mission (the game never stores more than the number of missions) is
// read against the list of the screen that uses it: the last mission, reported once; the store
// keeps its value (a scene of fewer missions must not cost the player progress).
TEST_F(Progress, AStoredLevelPastTheLastMissionCountsAsTheLast) {
  const struct {
    int scene;
    int stored;
    int expected;
  } cases[] = {{2, 2147483647, 8}, {3, 2147483647, 8}, {3, 9, 8}, {2, 8, 8}, {3, 5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + ", stored " + std::to_string(c.stored));
    StartNewRun();
    SavedData::Store().SetInt("level", c.stored);
    std::vector<std::string> told;
    KeyValueStore::SetProblemSink([&](const std::string& line) { told.push_back(line); });
    // A mission inside the list, so the stored level is the one value that can be out of range.
    GameManager::Instance().CurrentLevel = 2;
    world_->Get<SceneManager>().LoadNow(c.scene);
    Frames(2);
    EXPECT_EQ(Preferences::Instance().Level(), c.expected);
    EXPECT_EQ(SavedData::Store().GetInt("level"), c.stored) << "the store keeps what it held";
    // A report is due just when the value was lowered: 9 read as 8 gives one line, 8 read as 8
    // gives none.
    const bool past = c.stored > c.expected;
    ASSERT_EQ(told.size(), past ? 1u : 0u);
    if (past) {
      EXPECT_NE(told[0].find("'level' holds " + std::to_string(c.stored)), std::string::npos)
          << told[0];
    }
    KeyValueStore::SetProblemSink(nullptr);
  }
}

TEST_F(Progress, NewRunForgetsTheRunState) {
  // All three values differ from their starting ones (1, 100 and 0), so a value left over from
  // this run would show.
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
