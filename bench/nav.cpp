// A crowd of 200 agents criss-crossing a 100 x 100 m field with 20 box obstacles: the cost of
// one frame of navigation (crowd update and transform write-back), and of the bake.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"

namespace sw {
namespace {

constexpr int kAgents = 200;
constexpr int kObstacles = 20;
constexpr float kHalfField = 50.0f;

// The ground slab is centred at y = -0.5 and 1 thick, so its top lies at y = 0 and the 2 m high
// boxes centred at y = 1 stand on it. The seed is fixed, so repeated calls build the same field.
NavMeshSource Field() {
  NavMeshSource src;
  src.AddBox(Vector3(0, -0.5f, 0), Vector3(2 * kHalfField, 1, 2 * kHalfField));
  std::mt19937 rng(7);
  // Centres stay within 40 and half sizes within 3, so no obstacle reaches past 43, short of the
  // edge at 50.
  std::uniform_real_distribution<float> pos(-40, 40), size(2, 6);
  for (int i = 0; i < kObstacles; ++i)
    src.AddBox(Vector3(pos(rng), 1, pos(rng)), Vector3(size(rng), 2, size(rng)));
  return src;
}

// Draws points until one lies within 1 m of the mesh. Success is the only way out of the loop, so
// the mesh must be baked first.
Vector3 RandomGoal(const Navigation& nav, std::mt19937& rng) {
  std::uniform_real_distribution<float> pos(-kHalfField + 2, kHalfField - 2);
  Vector3 on;
  for (;;)
    if (nav.SamplePosition(Vector3(pos(rng), 0, pos(rng)), 1.0f, on)) return on;
}

void BM_CrowdFrame(benchmark::State& state) {
  RegisterNavTypes();
  World world;
  world.MakeCurrent();
  Navigation& nav = world.Get<Navigation>();
  NavMeshBuildSettings settings;
  settings.maxAgents = kAgents;
  if (!nav.BakeFromSource(Field(), settings)) {
    state.SkipWithError("bake failed");
    return;
  }
  std::mt19937 rng(11);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < kAgents; ++i) {
    GameObject* go = world.CreateObject("Walker");
    go->transform()->SetPosition(RandomGoal(nav, rng));
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetDestination(RandomGoal(nav, rng));
    agents.push_back(a);
  }
  const float dt = 1.0f / 60;
  // Lets the crowd get under way before timing. Calling nav.Update directly, here and below, keeps
  // the rest of a world step out of the figure.
  for (int i = 0; i < 30; ++i) nav.Update(dt);
  for (auto _ : state) {
    nav.Update(dt);
    // Agents that arrive get a new goal, so the crowd keeps walking however many iterations run;
    // picking those goals is timed too.
    for (NavMeshAgent* a : agents)
      if (!a->pathPending() && a->remainingDistance() < 0.5f)
        a->SetDestination(RandomGoal(nav, rng));
  }
  int moving = 0;
  // Each comparison adds 0 or 1. A count far below 200 would mean the timed frames ended with a
  // largely idle crowd.
  for (NavMeshAgent* a : agents) moving += Magnitude(a->velocity()) > 0.5f;
  state.counters["agents"] = kAgents;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_CrowdFrame)->Unit(benchmark::kMillisecond);

void BM_BakeField(benchmark::State& state) {
  RegisterNavTypes();
  World world;
  world.MakeCurrent();
  Navigation& nav = world.Get<Navigation>();
  // Built once outside the loop, so only the bake is timed.
  const NavMeshSource src = Field();
  for (auto _ : state) benchmark::DoNotOptimize(nav.BakeFromSource(src, NavMeshBuildSettings{}));
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_BakeField)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
