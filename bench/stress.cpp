// Stress scenes: the game's own templates in growing numbers inside a real mission, the bot
// playing, timed per simulated frame (thread CPU time). Each scene is generated here from the
// data folder as it stands: a copy of data/ (links to every file) whose one rewritten file holds
// N copies of the mission's own entries for the templates of the row, spread over its ground,
// so what a copy carries (references, overrides) is what the mission gives the originals.
//   helicopters  gunship strait: its attack helicopters (the patrol pair stays)
//   soldiers     city square: its soldiers and brutes, three soldiers to a brute, all
//                objectives (the mission cannot end by the bot's kills meanwhile)
//   turrets      coast guns: its turrets and gunners, one each in turn, gunners objectives
//   projectiles  gunship strait, N projectiles of every mover held in the air over the strait
//                (each ended one replaced from its template), effects on: blasts, debris,
//                trails
// Rows are counts. Each row is run 3 times (SW_STRESS_RUNS=n for another number), every run in
// a fresh world from the same data: the shared machine's speed wanders between runs, so one
// run is no figure to go by. Counter ms is the median over the runs of the CPU time of a
// simulated frame, ms_min and ms_max the fastest and slowest run's. x_prev is ms / ms of the
// previous count of the row (medians both), measured in the same process, so on the last row
// of each kind it is cost(2N) / cost(N) of its two largest counts. Other counters, medians over
// the runs: bodies (physics bodies at the end), particles (live, at the end); ended is 1 when
// the mission ended during the timed frames of any run (a frozen game costs nothing).
//
// Pin it to one core: SW_STRESS_RUNS=3 taskset -c 2 build/bench_stress
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Bot.h"
#include "app/Play.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/Scenes.h"
#include "kits/ads/AdService.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kFrame = 1 / 60.0f;
// The bot taps the briefing away in the first second; then every generated object is awake,
// the helicopters hunting and the soldiers chasing.
constexpr int kWarmUpFrames = 150;
constexpr int kTimedFrames = 240;

enum class Kind { Helicopters, Soldiers, Turrets, Projectiles };

struct RowKind {
  const char* name;
  Kind kind;
  int mission;
  std::vector<int64_t> counts;
};

const RowKind kRows[] = {
    {"helicopters", Kind::Helicopters, 7, {4, 50, 100, 200, 400}},
    {"soldiers", Kind::Soldiers, 2, {10, 50, 100, 200, 400}},
    {"turrets", Kind::Turrets, 5, {10, 25, 50, 100, 200}},
    {"projectiles", Kind::Projectiles, 7, {200, 500, 1000, 2000, 4000}},
};

fs::path SourceData() {
  return fs::path(SW_SOURCE_DIR) / "data";
}

json ReadJson(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return json::parse(ss.str(), nullptr, true, true);
}

// The object named `name` among `list` (an array of objects), or null.
json* Child(json& list, const std::string& name) {
  for (json& o : list)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// The children list at a path of names from the file's top object.
json& ChildrenAt(json& top, const std::vector<std::string>& path) {
  json* at = &top;
  for (const std::string& name : path) {
    json* next = Child((*at)["children"], name);
    if (!next) throw std::runtime_error("stress: no object " + name + " in the mission");
    at = next;
  }
  return (*at)["children"];
}

// Replaces the entries of `list` made from the given templates by `count` copies of them, taken
// in turn by `pattern` (indices into templates), placed by `place`.
void Multiply(json& list, const std::vector<std::string>& templates,
              const std::vector<int>& pattern, int count, const std::function<json(int)>& place) {
  std::vector<json> originals(templates.size());
  json kept = json::array();
  for (json& o : list) {
    const auto it = std::find(templates.begin(), templates.end(), o.value("template", ""));
    if (it == templates.end()) {
      kept.push_back(o);
      continue;
    }
    json& slot = originals[static_cast<size_t>(it - templates.begin())];
    if (slot.is_null()) slot = o;
  }
  for (size_t t = 0; t < templates.size(); ++t)
    if (originals[t].is_null())
      throw std::runtime_error("stress: the mission has no " + templates[t]);
  for (int i = 0; i < count; ++i) {
    json o = originals[static_cast<size_t>(pattern[static_cast<size_t>(i) % pattern.size()])];
    o["position"] = place(i);
    kept.push_back(o);
  }
  list = kept;
}

// Position i of n on a square grid of the given pitch around a centre, at height y.
json Grid(int i, int n, float pitch, float cx, float cz, float y) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float half = static_cast<float>(side - 1) * 0.5f;
  return {cx + (static_cast<float>(i % side) - half) * pitch, y,
          cz + (static_cast<float>(i / side) - half) * pitch};
}

void Write(const fs::path& p, const json& j) {
  std::ofstream(p, std::ios::binary) << j.dump(1);
}

// A data folder for the row: links to every file of data/, with the mission's file rewritten.
fs::path MakeData(const RowKind& row, int count) {
  const fs::path src = SourceData();
  // One folder per run, so that runs side by side (before and after a change) keep apart.
  const fs::path dir =
      fs::temp_directory_path() / "sw_bench_stress" / ("data-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    const fs::path to = dir / fs::relative(e.path(), src);
    if (e.is_directory())
      fs::create_directories(to);
    else
      fs::create_symlink(e.path(), to);
  }
  auto rewrite = [&](const char* file, const std::function<void(json&)>& edit) {
    json j = ReadJson(dir / file);  // the file as an earlier rewrite left it, if any
    edit(j);
    fs::remove(dir / file);
    Write(dir / file, j);
  };
  // The number of kills that wins the row's mission.
  auto objectives = [&](int n) {
    rewrite("scenes/level.json", [&](json& doc) {
      for (json& o : doc["objects"])
        if (o.contains("components"))
          for (json& c : o["components"])
            if (c.value("type", "") == "LevelManager")
              c["Levels"][row.mission - 1]["Objective"] = n;
    });
  };
  switch (row.kind) {
    case Kind::Helicopters:
      rewrite("templates/mission_gunship_strait.json", [&](json& top) {
        Multiply(ChildrenAt(top, {"Helicopters"}), {"heli_attack"}, {0}, count, [&](int i) {
          json p = Grid(i, count, 50, 0, 50, 0);
          p[1] = 60 + 10 * (i % 5);
          return p;
        });
      });
      break;
    case Kind::Soldiers:
      rewrite("scenes/level.json", [&](json& doc) {
        json* square = Child(doc["objects"], "CitySquare");
        if (!square) throw std::runtime_error("stress: no CitySquare in the level");
        Multiply((*square)["children"], {"soldier", "enemy_melee"}, {0, 0, 0, 1}, count,
                 [&](int i) { return Grid(i, count, 3, 0, 12, 0); });
      });
      objectives(count);
      break;
    case Kind::Turrets: {
      int gunners = 0;
      rewrite("templates/mission_coast_guns.json", [&](json& top) {
        // Gunners are the objectives, turrets hostiles: each in its own group, placed in turn.
        const int half = count / 2;
        Multiply(ChildrenAt(top, {"Hostiles"}), {"turret"}, {0}, count - half,
                 [&](int i) { return Grid(2 * i, count, 20, 0, 330, 2); });
        Multiply(ChildrenAt(top, {"Objectives"}), {"gunner"}, {0}, half,
                 [&](int i) { return Grid(2 * i + 1, count, 20, 0, 330, 2); });
        gunners = half;
      });
      objectives(gunners);
      break;
    }
    case Kind::Projectiles:
      // The mission as it is, the projectiles launched as the battle runs; their blasts take
      // the gun positions out, and that must not end it.
      objectives(1 << 20);
      break;
  }
  return dir;
}

// Projectiles of every mover, in the shares of a busy air battle.
struct Share {
  const char* tmpl;
  int percent;
};
constexpr Share kMix[] = {
    {"missile_player", 30}, {"missile_guided", 20}, {"missile_enemy", 10},    {"rocket_player", 10},
    {"bullet_player", 15},  {"bullet_enemy", 10},   {"bullet_minirocket", 5},
};
constexpr float kRoundSpeed = 400;  // [m/s] the player's rounds, pushed once at launch

struct Salvo {
  std::vector<const GameObject*> templates;  // of each slot
  std::vector<Ref<GameObject>> slots;

  Salvo(World& world, int count) {
    for (const Share& s : kMix) {
      const GameObject& tmpl = LoadTemplate(world, s.tmpl);
      for (int i = 0; i < count * s.percent / 100; ++i) templates.push_back(&tmpl);
    }
    slots.resize(templates.size());
  }
  // Over the strait and the island, where the helicopters fly.
  void Refill(World& world) {
    Random& rnd = world.random();
    for (size_t i = 0; i < slots.size(); ++i) {
      if (slots[i]) continue;
      const Vector3 at{rnd.Range(-400.0f, 400.0f), rnd.Range(40.0f, 160.0f),
                       rnd.Range(-500.0f, 500.0f)};
      GameObject* p = world.Instantiate(
          *templates[i], at, Euler(rnd.Range(-20.0f, 20.0f), rnd.Range(0.0f, 360.0f), 0));
      if (templates[i]->name() == "bullet_player")
        if (auto* rb = p->GetComponent<Rigidbody>())
          rb->SetVelocity(p->transform()->forward() * kRoundSpeed);
      slots[i] = p;
    }
  }
};

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path dir = fs::temp_directory_path() / "sw_bench_stress";
  fs::create_directories(dir / "save");
  SavedData::SetDirectory((dir / "save").string());
  Navigation::SetCacheDirectory((dir / "navmesh").string());
  kits::AdService::SetDisabled(true);
  game::RegisterAllTypes();
  InstallEngineHooks(RunOptions{});
  Screen::SetSize(1280, 720);
}

// Cost of the previous count of each row kind, for x_prev.
std::map<std::string, double>& Previous() {
  static std::map<std::string, double> m;
  return m;
}

int Runs() {
  const char* env = std::getenv("SW_STRESS_RUNS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 3;
}

template <class T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

// What one run of a row measured.
struct Run {
  double ms = 0;  // CPU per timed frame
  size_t bodies = 0, particles = 0;
  bool ended = false;
};

Run RunOnce(const RowKind& row, int count) {
  Assets::ClearCache();
  game::GameManager::Instance().CurrentLevel = row.mission;
  game::LevelSelect::selectedCharacter = 0;
  Run run;
  double seconds = 0;
  auto world = std::make_unique<World>(7);
  world->MakeCurrent();
  world->Get<SceneManager>().LoadNow(game::scenes::kLevel);
  bot::Bot player;
  std::unique_ptr<Salvo> salvo;
  if (row.kind == Kind::Projectiles) salvo = std::make_unique<Salvo>(*world, count);
  for (int frame = 0; frame < kWarmUpFrames + kTimedFrames; ++frame) {
    const double t0 = ThreadSeconds();
    if (salvo && frame >= kWarmUpFrames / 2) {
      salvo->Refill(*world);
      // The jet is kept whole, or the enemy's missiles end the mission and freeze the rest.
      game::GameManager::Instance().playerhealthamount = 100;
    }
    player.Frame(*world);
    world->Step(kFrame);
    if (frame >= kWarmUpFrames) {
      seconds += ThreadSeconds() - t0;
      run.ended |= world->time().timeScale == 0;
    }
  }
  run.bodies = PhysicsWorld::Of(*world).bodyCount();
  for (const ParticleSystem* ps : world->FindObjectsOfType<ParticleSystem>())
    run.particles += static_cast<size_t>(ps->particleCount());
  run.ms = seconds / kTimedFrames * 1e3;
  return run;
}

void RunRow(benchmark::State& state, const RowKind& row) {
  Setup();
  const int count = static_cast<int>(state.range(0));
  const fs::path data = MakeData(row, count);
  Assets::SetDataRoot(data.string());
  std::vector<double> ms;
  std::vector<size_t> bodies, particles;
  bool ended = false;
  for (auto _ : state) {
    for (int i = Runs(); i > 0; --i) {
      const Run run = RunOnce(row, count);
      ms.push_back(run.ms);
      bodies.push_back(run.bodies);
      particles.push_back(run.particles);
      ended |= run.ended;
    }
    state.SetIterationTime(Median(ms) * kTimedFrames * 1e-3);
  }
  const double median = Median(ms);
  state.counters["ms"] = median;
  state.counters["ms_min"] = *std::min_element(ms.begin(), ms.end());
  state.counters["ms_max"] = *std::max_element(ms.begin(), ms.end());
  state.counters["bodies"] = static_cast<double>(Median(bodies));
  state.counters["particles"] = static_cast<double>(Median(particles));
  state.counters["ended"] = ended;
  double& previous = Previous()[row.name];
  if (previous > 0) state.counters["x_prev"] = median / previous;
  previous = median;
  Assets::SetDataRoot(SourceData().string());
  Assets::ClearCache();
  fs::remove_all(data);
}

const bool registered = [] {
  for (const RowKind& row : kRows) {
    auto* b =
        benchmark::RegisterBenchmark((std::string("stress/") + row.name).c_str(), RunRow, row);
    for (int64_t n : row.counts) b->Arg(n);
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace sw
