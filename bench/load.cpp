// What it costs to start each mission of the level scene: from the scene switch to the end of the
// first frame (file parse, object instantiation and wake-up, the first frame's starts, the
// navigation mesh). Counters split the total: parse_ms (reading and parsing the scene file
// alone), scene_ms (the switch itself, parse included), frame1_ms (the first frame) and nav_ms
// (the mission's navigation mesh as the load made it). cached:0 bakes the mesh every time (a
// first run), cached:1 reads it back from the bake cache (every later run).
//
// Pin it to one core to compare: taskset -c 2 build/bench_load
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/Scenes.h"
#include "kits/ads/AdService.h"

namespace sw {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

std::string LevelPath() {
  return Assets::DataPath("scenes/level.json");
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The level scene's mission count, from its LevelManager's list.
int MissionCount() {
  try {
    const auto doc = nlohmann::json::parse(ReadAll(LevelPath()), nullptr, true, true);
    for (const auto& o : doc.at("objects"))
      for (const auto& c : o.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "LevelManager") return static_cast<int>(c.at("Levels").size());
  } catch (const std::exception&) {
  }
  return 0;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("ALSOFT_DRIVERS", "null", 0);
  const auto dir = std::filesystem::temp_directory_path() / "sw_bench_load";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  SavedData::SetDirectory(dir.string());
  kits::AdService::SetDisabled(true);
  game::RegisterAllTypes();
}

std::string CacheDir() {
  return (std::filesystem::temp_directory_path() / "sw_bench_load" / "navmesh").string();
}

void BM_LoadMission(benchmark::State& state) {
  Setup();
  const int mission = static_cast<int>(state.range(0));
  const bool cached = state.range(1) != 0;
  Navigation::SetCacheDirectory(cached ? CacheDir() : std::string());
  if (cached) {
    // Fill the cache first: every timed load is then a later run's.
    game::GameManager::Instance().CurrentLevel = mission;
    World world;
    world.MakeCurrent();
    world.Get<SceneManager>().LoadNow(game::scenes::kLevel);
    world.Step(1.0f / 60);
  }
  double parse = 0, scene = 0, frame1 = 0, nav = 0;
  int fromCache = 0;
  for (auto _ : state) {
    game::GameManager::Instance().CurrentLevel = mission;
    game::LevelSelect::selectedCharacter = 0;
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(nlohmann::json::parse(ReadAll(LevelPath()), nullptr, true, true));
    const Clock::time_point t1 = Clock::now();
    World world;
    world.MakeCurrent();
    const Clock::time_point t2 = Clock::now();
    world.Get<SceneManager>().LoadNow(game::scenes::kLevel);
    const Clock::time_point t3 = Clock::now();
    world.Step(1.0f / 60);
    const Clock::time_point t4 = Clock::now();
    state.SetIterationTime(Ms(t2, t4) / 1000.0);
    if (const Navigation* n = world.FindSubsystem<Navigation>()) {
      nav += n->lastBake().milliseconds;
      fromCache += n->lastBake().fromCache;
    }
    parse += Ms(t0, t1);
    scene += Ms(t2, t3);
    frame1 += Ms(t3, t4);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["parse_ms"] = parse / n;
  state.counters["scene_ms"] = scene / n;
  state.counters["frame1_ms"] = frame1 / n;
  state.counters["nav_ms"] = nav / n;
  state.counters["from_cache"] = fromCache / n;
}

// One entry per mission the scene holds.
const bool registered = [] {
  const int count = MissionCount();
  if (count > 0)
    benchmark::RegisterBenchmark("BM_LoadMission", BM_LoadMission)
        ->ArgsProduct({benchmark::CreateDenseRange(1, count, 1), {0, 1}})
        ->ArgNames({"mission", "cached"})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace sw
