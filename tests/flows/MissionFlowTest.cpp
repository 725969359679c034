// Whole missions through the real binary: the input timeline plays a mission from the briefing
// to its result panel, and the dump and the saved store say how it ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunGame.h"

#include "engine/storage/KeyValueStore.h"

namespace {

class MissionFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("sw_flow_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(MissionFlow, PanelsFromBriefingToComplete) {
  const std::string out = RunGame(
      "--data-dir " + dir_.string() +
      " sim --scene 3 --no-ads --frames 300 --every 300"
      " --input " SW_SOURCE_DIR
      "/tests/flows/panels.jsonl"
      " --dump /GameController:LevelManager.Objectives,/GameController:LevelManager.Current,"
      "/Panels/Instruction_Panel:GameObject.active,/Panels/LevelComplete:GameObject.active,"
      "/Panels/LevelFailed:GameObject.active");
  nlohmann::json last = LastLine(out);
  ASSERT_TRUE(last.is_object()) << out;
  const auto& v = last["values"];
  EXPECT_EQ(v["/GameController:LevelManager.Current"], 1) << out;
  EXPECT_EQ(v["/GameController:LevelManager.Objectives"], 0);
  EXPECT_EQ(v["/Panels/Instruction_Panel:GameObject.active"], false);
  EXPECT_EQ(v["/Panels/LevelComplete:GameObject.active"], true);
  EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], false);
  // Game time stopped with the panel: the report comes at 1.5 s, the panel 2 s later.
  EXPECT_NEAR(last["time"].get<double>(), 3.5, 0.05);

  sw::KeyValueStore store((dir_ / "saved.db").string());
  EXPECT_EQ(store.GetInt("level", 1), 2);
}

// --stats draws each frame offscreen and ends with one line of figures; the level's mission 2
// has well over a dozen surfaces in view, so a count of 0 or of the sky alone is a wiring fault.
TEST_F(MissionFlow, StatsEndWithTheFiguresOfTheDrawnFrames) {
  const std::string out = RunGame("--data-dir " + dir_.string() +
                                  " sim --scene 3 --mission 2 --no-ads --frames 12 --every 0"
                                  " --width 320 --height 200 --stats");
  nlohmann::json last = LastLine(out);
  ASSERT_TRUE(last.contains("stats")) << out;
  const auto& s = last["stats"];
  EXPECT_EQ(s["frames"], 12) << out;
  EXPECT_GT(s["drawCalls"]["mean"].get<double>(), 10) << out;
  EXPECT_GT(s["triangles"]["max"].get<double>(), 100) << out;
  for (const char* t : {"stepMs", "buildMs", "rasterMs"}) {
    EXPECT_GT(s[t]["median"].get<double>(), 0) << t << ": " << out;
    EXPECT_GE(s[t]["max"].get<double>(), s[t]["median"].get<double>()) << t;
  }
}

}  // namespace

namespace {

const char* kOutcome =
    " --dump '/GameController:LevelManager.Objectives,/Panels/LevelComplete:GameObject.active,"
    "/Panels/FinalComplete:GameObject.active,/Panels/LevelFailed:GameObject.active,"
    "/Nightwarden(Clone):PlayerController.isDead'";

// A hero mission won: every objective down, the win panel up, not the failed one, the hero alive.
void ExpectHeroWon(const nlohmann::json& v, const std::string& panel, const std::string& hero,
                   const std::string& out) {
  EXPECT_EQ(v["/GameController:LevelManager.Objectives"], 0) << out;
  EXPECT_EQ(v["/Panels/" + panel + ":GameObject.active"], true) << out;
  EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], false);
  EXPECT_EQ(v[hero + ":PlayerController.isDead"], false);
}

// The bot plays through the stick and buttons only; the training and every hero mission end on
// their won panel.
TEST_F(MissionFlow, BotWinsEveryHeroMission) {
  struct Case {
    int mission, seed;
    const char* panel;
  } cases[] = {{1, 1, "LevelComplete"},
               {2, 1, "LevelComplete"},
               {2, 42, "LevelComplete"},
               {3, 7, "LevelComplete"},
               {4, 3, "LevelComplete"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    std::filesystem::remove_all(dir_);
    const std::string out =
        RunGame("--data-dir " + dir_.string() + " sim --scene 3 --no-ads --bot --frames 3600" +
                " --every 3600 --mission " + std::to_string(c.mission) + " --seed " +
                std::to_string(c.seed) + kOutcome);
    nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    ExpectHeroWon(last["values"], c.panel, "/Nightwarden(Clone)", out);
  }
}

// Each hero wins a mission with its own power, pressed through its on-screen button.
TEST_F(MissionFlow, BotWinsAMissionWithEachHerosPower) {
  struct Case {
    int hero, mission;
    const char *clone, *panel;
  } cases[] = {{0, 3, "Nightwarden", "LevelComplete"},
               {1, 2, "Skyhero", "LevelComplete"},
               {2, 4, "Speedster", "LevelComplete"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clone);
    std::filesystem::remove_all(dir_);
    const std::string hero = std::string("/") + c.clone + "(Clone)";
    const std::string out = RunGame(
        "--data-dir " + dir_.string() + " sim --scene 3 --no-ads --bot --frames 5400 --every 5400" +
        " --mission " + std::to_string(c.mission) + " --hero " + std::to_string(c.hero) +
        " --dump '/GameController:LevelManager.Objectives,/Panels/" + c.panel +
        ":GameObject.active,/Panels/LevelFailed:GameObject.active," + hero +
        ":PlayerController.isDead,/HeroSpawner:SpawnPrefabs.webCount," +
        "/HeroSpawner:SpawnPrefabs.magicAttackNumber,/HUD/FlyButton:Button.interactable'");
    nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    const auto& v = last["values"];
    ExpectHeroWon(v, c.panel, hero, out);
    // The thrower threw (5 webs to start); the flier won in the air, the button still off; the
    // speedster's last power was the run.
    if (c.hero == 0) {
      EXPECT_LT(v["/HeroSpawner:SpawnPrefabs.webCount"].get<int>(), 5) << out;
    }
    if (c.hero == 1) {
      EXPECT_EQ(v["/HUD/FlyButton:Button.interactable"], false) << out;
    }
    if (c.hero == 2) {
      EXPECT_EQ(v["/HeroSpawner:SpawnPrefabs.magicAttackNumber"], 2) << out;
    }
  }
}

// Standing still loses, by the clock: the enemies start out of reach, and the brutes wake only
// when they see the hero (or he strikes them).
TEST_F(MissionFlow, IdleHeroLosesEveryHeroMission) {
  struct Case {
    int mission, frames;
    bool dies;
  } cases[] = {{1, 11400, false}, {2, 7500, false}, {3, 4000, false}, {4, 5200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    const std::string out = RunGame(
        "--data-dir " + dir_.string() +
        " sim --scene 3 --no-ads --input " SW_SOURCE_DIR "/tests/flows/start_only.jsonl --frames " +
        std::to_string(c.frames) + " --every " + std::to_string(c.frames) + " --mission " +
        std::to_string(c.mission) + kOutcome);
    nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    const auto& v = last["values"];
    EXPECT_GT(v["/GameController:LevelManager.Objectives"].get<int>(), 0) << out;
    EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], true) << out;
    EXPECT_EQ(v["/Nightwarden(Clone):PlayerController.isDead"], c.dies);
  }
}

}  // namespace

namespace {

const char* kAirOutcome =
    " --dump '/GameController:LevelManager.Objectives,/Panels/LevelComplete:GameObject.active,"
    "/Panels/FinalComplete:GameObject.active,/Panels/LevelFailed:GameObject.active,"
    "/Panels/LevelFailed/Card/Reason:Text.text'";

// A jet nobody flies hangs where it started. Over the coast and the harbour the guns do not
// reach it and the clock runs out; the strait's gunships and the carrier group's fighters shoot
// it down before that. The carrier group's two fighters are not brought down by each other's
// stray rounds (seed 3 is a run in which some strike).
TEST_F(MissionFlow, IdleJetLosesEveryAirMission) {
  const std::string fighter = "/CarrierGroup/Air/Airborne/Flight";
  const std::string timeOut = "Time ran out before the enemies fell.";
  const std::string shotDown = "Your jet was shot down.";
  struct Case {
    int mission, frames, seed;
    const std::string& reason;
    std::vector<std::string> flying;  // hit points still above 0 at the end
  } cases[] = {{5, 9400, 1, timeOut, {}},
               {6, 11200, 1, timeOut, {}},
               {7, 12200, 1, shotDown, {}},
               {8,
                12800,
                3,
                shotDown,
                {fighter + "1/f16a:DamageManager.HP", fighter + "2/f16a:DamageManager.HP"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    std::string dump = kAirOutcome;
    for (const std::string& f : c.flying) dump += " --dump '" + f + "'";
    const std::string out = RunGame(
        "--data-dir " + dir_.string() +
        " sim --scene 3 --no-ads --input " SW_SOURCE_DIR "/tests/flows/start_only.jsonl --frames " +
        std::to_string(c.frames) + " --every " + std::to_string(c.frames) + " --seed " +
        std::to_string(c.seed) + " --mission " + std::to_string(c.mission) + dump);
    nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    const auto& v = last["values"];
    EXPECT_GT(v["/GameController:LevelManager.Objectives"].get<int>(), 0) << out;
    EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], true) << out;
    EXPECT_EQ(v["/Panels/LevelFailed/Card/Reason:Text.text"], c.reason);
    for (const std::string& f : c.flying) {
      ASSERT_TRUE(v[f].is_number()) << f << " was shot down";
      EXPECT_GT(v[f].get<int>(), 0) << f;
    }
  }
}

// Mission 7 with the jet left idle at its spawn point: the first attack helicopter makes its
// run at the jet and, with the others, shoots it down, and nothing it fires comes back at it
// (a helicopter struck by its own missiles loses hit points). Its cycle past a target and back
// is the helicopter's own test.
TEST_F(MissionFlow, HelicoptersShootDownAnIdleJetAndAreNotHurtByTheirOwnFire) {
  const std::string heli = "/GunshipStrait/Air/Helicopters/HelicopterEnemy:HelicopterBehaviourF";
  const std::string hp = "/GunshipStrait/Air/Helicopters/HelicopterEnemy:DamageManager.HP";
  const std::string out = RunGame(
      "--data-dir " + dir_.string() +
      " sim --scene 3 --no-ads --mission 7 --seed 1 --frames 4800 --every 30 --input " SW_SOURCE_DIR
      "/tests/flows/start_only.jsonl --dump " +
      heli + ".heliState," + hp +
      ",/Panels/LevelFailed:GameObject.active,/GameController:LevelManager.Objectives,"
      "/Panels/LevelFailed/Card/Reason:Text.text");
  std::istringstream in(out);
  std::string line;
  bool attacked = false;
  std::string hurt;  // the first dump with the helicopter below full hit points
  nlohmann::json last;
  while (std::getline(in, line)) {
    if (line.empty() || line.front() != '{') continue;
    last = nlohmann::json::parse(line);
    attacked = attacked || last["values"][heli + ".heliState"] == "Attack";
    if (hurt.empty() && last["values"][hp] != 100) hurt = line;
  }
  ASSERT_TRUE(last.is_object()) << out;
  EXPECT_TRUE(attacked);
  const auto& v = last["values"];
  EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], true) << out;
  EXPECT_EQ(v["/Panels/LevelFailed/Card/Reason:Text.text"], "Your jet was shot down.");
  EXPECT_EQ(v["/GameController:LevelManager.Objectives"], 4);
  EXPECT_EQ(hurt, "");
}

}  // namespace

namespace {

// The bot flies the jet through the touch stick, the tilt and the fire buttons only, and wins
// the first air missions (in about 50 s of game time each), the strait's (7) with its four
// helicopters after it.
TEST_F(MissionFlow, BotWinsTheFirstAirMissions) {
  struct Case {
    int mission, frames;
  } cases[] = {{5, 6000}, {6, 6000}, {7, 6000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mission);
    std::filesystem::remove_all(dir_);
    const std::string out =
        RunGame("--data-dir " + dir_.string() + " sim --scene 3 --no-ads --bot --frames " +
                std::to_string(c.frames) + " --every " + std::to_string(c.frames) + " --mission " +
                std::to_string(c.mission) + kOutcome);
    nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    const auto& v = last["values"];
    EXPECT_EQ(v["/GameController:LevelManager.Objectives"], 0) << out;
    EXPECT_EQ(v["/Panels/LevelComplete:GameObject.active"], true) << out;
    EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], false);
  }
}

}  // namespace

namespace {

// A scene load takes a few frames; taps on the result panel in the meantime must not ask for
// it again. From mission 3 won, a burst of NEXT goes on to 4 (not 6), and RETRY then NEXT
// retries.
TEST_F(MissionFlow, AResultButtonActsOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> buttons;  // on consecutive frames
    int mission;                       // playing afterwards
  } cases[] = {{"next x3", {"Next", "Next", "Next"}, 4}, {"retry, next", {"Retry", "Next"}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const std::string input = (dir_ / "taps.jsonl").string();
    {
      std::FILE* f = std::fopen(input.c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fputs(
          "{\"frame\": 30, \"click\": \"/Panels/Instruction_Panel/Card/Start\"}\n"
          "{\"frame\": 120, \"set\": \"/GameController:LevelManager.Objectives\", \"value\": 0}\n"
          "{\"frame\": 120, \"call\": \"/GameController\", \"method\": \"OnLevelCheck\"}\n",
          f);
      int frame = 250;
      for (const std::string& b : c.buttons)
        std::fprintf(f, "{\"frame\": %d, \"click\": \"/Panels/LevelComplete/Card/%s\"}\n", frame++,
                     b.c_str());
      std::fclose(f);
    }
    const std::string out = RunGame("--data-dir " + dir_.string() +
                                    " sim --scene 3 --mission 3 --no-ads --frames 300 --every 300"
                                    " --input " +
                                    input + " --dump /GameController:LevelManager.Current");
    nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    EXPECT_EQ(last["values"]["/GameController:LevelManager.Current"], c.mission) << out;
  }
}

}  // namespace
