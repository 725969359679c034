// Plays the whole game flow through the real binary, headless, on a fresh saved store: the
// scripts in this folder click through every screen as a player would, and a click that finds
// its button missing, hidden or locked fails the run.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

struct SimResult {
  int status = -1;
  std::vector<nlohmann::json> lines;
  std::string text;
};

SimResult Sim(const fs::path& store, const std::string& input, int frames,
              const std::string& dump = {}) {
  std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" +
                    std::string(SW_BINARY_DIR) + "/stormwing' --data-dir '" + store.string() +
                    "' sim --no-ads --scene 0 --frames " + std::to_string(frames) + " --input '" +
                    std::string(SW_SOURCE_DIR) + "/tests/flows/" + input + "'";
  cmd += dump.empty() ? " --every 0" : " --every 1 --dump '" + dump + "'";
  cmd += " 2>&1";
  SimResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::string line;
  while (fgets(buf, sizeof buf, p)) {
    r.text += buf;
    line += buf;
    if (line.empty() || line.back() != '\n') continue;
    if (line.front() == '{') r.lines.push_back(nlohmann::json::parse(line, nullptr, false));
    line.clear();
  }
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(FullFlow, PlaysFromTheStartScreenToAWonMissionAndBackAndTheNextRunFindsItUnlocked) {
  fs::path store = fs::temp_directory_path() / ("sw_full_flow_" + std::to_string(getpid()));
  fs::remove_all(store);
  fs::create_directories(store);

  // Hero 2 of the selection screen is the level's second hero template.
  SimResult first = Sim(store, "full_flow_run1.input", 250,
                        "/Skyhero(Clone):Rigidbody.mass,/Nightwarden(Clone):Rigidbody.mass");
  ASSERT_EQ(first.status, 0) << first.text;
  bool inLevel = false;
  for (const auto& l : first.lines) {
    if (!l.is_object() || l.value("frame", 0) != 40) continue;
    inLevel = true;
    EXPECT_FALSE(l["values"]["/Skyhero(Clone):Rigidbody.mass"].is_null());
    EXPECT_TRUE(l["values"]["/Nightwarden(Clone):Rigidbody.mass"].is_null());
  }
  EXPECT_TRUE(inLevel) << first.text;
  {
    sw::KeyValueStore saved((store / "saved.db").string());
    EXPECT_EQ(saved.GetInt("level", 0), 2);
    EXPECT_EQ(saved.GetInt("Accepted", 0), 1);
    EXPECT_EQ(saved.GetInt("NO_OF_TIMES_PLAYED", 0), 2);  // the menu started twice
  }

  // Frame 19: the mission panel is up and mission 2 is the last one open.
  SimResult second = Sim(store, "full_flow_run2.input", 40,
                         "/Canvas/Missions/Mission2:Button.interactable,"
                         "/Canvas/Missions/Mission3:Button.interactable");
  ASSERT_EQ(second.status, 0) << second.text;
  bool seen = false;
  for (const auto& l : second.lines) {
    if (!l.is_object() || l.value("frame", 0) != 19) continue;
    seen = true;
    EXPECT_EQ(l["values"]["/Canvas/Missions/Mission2:Button.interactable"], true);
    EXPECT_EQ(l["values"]["/Canvas/Missions/Mission3:Button.interactable"], false);
  }
  EXPECT_TRUE(seen) << second.text;
  {
    sw::KeyValueStore saved((store / "saved.db").string());
    EXPECT_EQ(saved.GetInt("RATING_RESPONSE", 0), 2);  // "later" on the prompt of the 3rd start
  }
  fs::remove_all(store);
}

}  // namespace
