// The carrier mission through the real binary with the bot flying: the parked fighters launch
// 4 s apart as the jet closes in, climb away from the sea, wander and attack the player's jet,
// and the bot still destroys every gun position in time. The fighters never count.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

constexpr int kCarrierMission = 8;
constexpr int kParked = 5;
const std::string kRoot = "/CarrierGroup/Air";

std::string Parked(int i) {
  return kRoot + "/Fleet/Carrier/Spot" + std::to_string(i + 1) + "/f16a_carrier";
}

float Distance(const nlohmann::json& a, const nlohmann::json& b) {
  float s = 0;
  for (int k = 0; k < 3; ++k) s += std::pow(a[k].get<float>() - b[k].get<float>(), 2.0f);
  return std::sqrt(s);
}

// The bot wins the mission in about a minute; the fighters are watched in a mission that
// cannot be won, so that they have the time to go through their states.
TEST(CarrierMission, FightersLaunchClimbWanderAndAttack) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("sw_carrier_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::string dump =
      "/GameController:LevelManager.Objectives,/Panels/FinalComplete:GameObject.active,"
      "/Panels/LevelComplete:GameObject.active,/Panels/LevelFailed:GameObject.active," +
      kRoot + "/Player:Transform.position";
  for (int i = 0; i < kParked; ++i)
    dump += "," + Parked(i) + ":AIController.AIstate," + Parked(i) + ":AIController.enabled," +
            Parked(i) + ":Transform.position";
  const std::string out = RunGame("--data-dir " + dir.string() +
                                  " sim --scene 3 --no-ads --bot --seed 5 --frames 14000"
                                  " --every 30 --input " SW_SOURCE_DIR
                                  "/tests/flows/objectives_unending.jsonl --mission " +
                                  std::to_string(kCarrierMission) + " --dump '" + dump + "'");
  std::filesystem::remove_all(dir);
  const std::vector<nlohmann::json> lines = DumpLines(out);
  ASSERT_GT(lines.size(), 100u) << out;

  std::vector<double> launched;
  bool attackedClose = false;
  for (int i = 0; i < kParked; ++i) {
    SCOPED_TRACE(i);
    const std::string jet = Parked(i);
    double left = -1;                 // [s] first seen off its spot
    std::vector<std::string> states;  // the states it went through, in order
    float highest = 0;
    nlohmann::json spot;
    for (const auto& l : lines) {
      const auto& v = l["values"];
      if (!v.contains(jet + ":Transform.position") || v[jet + ":Transform.position"].is_null())
        break;  // shot down
      const auto& at = v[jet + ":Transform.position"];
      if (spot.is_null()) spot = at;
      if (left < 0 && Distance(at, spot) > 1) left = l["time"].get<double>();
      if (v[jet + ":AIController.enabled"] != true) continue;
      const std::string s = v[jet + ":AIController.AIstate"];
      if (states.empty() || states.back() != s) states.push_back(s);
      highest = std::max(highest, at[1].get<float>());
      if (s == "Attacking" && Distance(at, v[kRoot + "/Player:Transform.position"]) < 300)
        attackedClose = true;
    }
    ASSERT_GE(left, 0) << "it took off";
    launched.push_back(left);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), "FlyUP") << "the pilot starts low over the sea and climbs";
    const auto seen = [&](const char* s) {
      return std::find(states.begin(), states.end(), s) != states.end();
    };
    EXPECT_TRUE(seen("TurnPosition"));
    EXPECT_TRUE(seen("Attacking"));
    EXPECT_GT(highest, 150);
  }
  for (size_t i = 1; i < launched.size(); ++i)
    EXPECT_NEAR(launched[i] - launched[i - 1], 4, 0.6) << "launch " << i;
  EXPECT_TRUE(attackedClose) << "some fighter closed within firing range of the player";
}

}  // namespace

namespace {

// The bot flies through the fighters and destroys the five gun positions in time (in about a
// minute); the fighters, still in the air, are not needed for the win.
TEST(CarrierMission, BotWinsWithTheFightersStillFlying) {
  for (int seed : {5, 9}) {
    SCOPED_TRACE(seed);
    const auto dir =
        std::filesystem::temp_directory_path() / ("sw_carrier_win_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    const std::string out =
        RunGame("--data-dir " + dir.string() + " sim --scene 3 --no-ads --bot --frames 6000" +
                " --every 6000 --seed " + std::to_string(seed) + " --mission " +
                std::to_string(kCarrierMission) +
                " --dump '/GameController:LevelManager.Objectives,"
                "/Panels/FinalComplete:GameObject.active,/Panels/LevelFailed:GameObject.active," +
                kRoot + "/Airborne/Flight1/f16a:AIController.enabled," + kRoot +
                "/Airborne/Flight2/f16a:AIController.enabled'");
    std::filesystem::remove_all(dir);
    const std::vector<nlohmann::json> lines = DumpLines(out);
    ASSERT_FALSE(lines.empty()) << out;
    const auto& v = lines.back()["values"];
    EXPECT_EQ(v["/GameController:LevelManager.Objectives"], 0) << out;
    EXPECT_EQ(v["/Panels/FinalComplete:GameObject.active"], true) << "the last mission";
    EXPECT_EQ(v["/Panels/LevelFailed:GameObject.active"], false);
    EXPECT_TRUE(v[kRoot + "/Airborne/Flight1/f16a:AIController.enabled"] == true ||
                v[kRoot + "/Airborne/Flight2/f16a:AIController.enabled"] == true);
  }
}

}  // namespace
