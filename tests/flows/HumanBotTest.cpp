// The measure of fairness: the bot with a person's limits (`--bot human`: a quarter-second
// reaction, five taps a second, aim and steering that wobble, off-screen targets found by the
// arrow at the screen's edge) plays each mission on Normal with six seeds. A mission a person
// can win is won in at least half of them; the harbour town, the hardest for such a player, is
// lost in some, so the game can be lost too. Each mission is a test of its own, so that CTest
// runs them side by side; each prints its line of the table (wins, mean time of a win).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "RunGame.h"

namespace {

class HumanBot : public ::testing::TestWithParam<int> {};

TEST_P(HumanBot, WinsAtLeastHalfTheSeedsOnNormal) {
#ifdef __SANITIZE_ADDRESS__
  // The same runs repeat exactly under the sanitizers; the bot's paths are checked there by the
  // full bot's missions, and the table would only cost minutes.
  GTEST_SKIP() << "the fairness table is measured in the normal build";
#endif
  const int mission = GetParam();
  const int frames = 13200;  // past the longest clock (3:30) and its result panel
  int wins = 0;
  double winTime = 0;
  std::string runs;
  for (int seed = 1; seed <= 6; ++seed) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("sw_human_" + std::to_string(::getpid()) + "_" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    const std::string out = RunGame(
        "--data-dir " + dir.string() + " sim --scene 3 --no-ads --bot human --mission " +
        std::to_string(mission) + " --seed " + std::to_string(seed) + " --frames " +
        std::to_string(frames) + " --every " + std::to_string(frames) +
        " --dump '/Panels/LevelComplete:GameObject.active,/Panels/FinalComplete:GameObject.active,"
        "/Panels/LevelFailed:GameObject.active'");
    std::filesystem::remove_all(dir);
    const nlohmann::json last = LastLine(out);
    ASSERT_TRUE(last.is_object()) << out;
    const auto& v = last["values"];
    const bool won = v["/Panels/LevelComplete:GameObject.active"] == true ||
                     v["/Panels/FinalComplete:GameObject.active"] == true;
    EXPECT_TRUE(won || v["/Panels/LevelFailed:GameObject.active"] == true)
        << "seed " << seed << ": the mission did not end";
    // Game time stops with the result panel, 2 s after the decision.
    const double t = last["time"].get<double>() - 2;
    if (won) ++wins, winTime += t;
    char buf[48];
    std::snprintf(buf, sizeof buf, " %s %.0fs", won ? "won" : "lost", t);
    runs += buf;
  }
  char row[160];
  std::snprintf(
      row, sizeof row, "| %d | %d/6 | %s |%s\n", mission, wins,
      wins ? (std::to_string(static_cast<int>(winTime / wins + 0.5)) + " s").c_str() : "-",
      runs.c_str());
  std::printf("%s", row);
  EXPECT_GE(wins, 3) << row;
  if (mission == 6) {
    EXPECT_LT(wins, 6) << "a person can lose the harbour town: " << row;
  }
}

INSTANTIATE_TEST_SUITE_P(Every, HumanBot, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "Mission" + std::to_string(p.param);
                         });

}  // namespace
