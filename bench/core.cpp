// Object model costs: tag lookups, Update dispatch, cloning and destroying templates.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace sw {
namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  static void Describe(TypeInfo<Ticker>& t) { t.Field("ticks", &Ticker::ticks); }
};

class Link : public Behaviour {
 public:
  Ref<GameObject> other;
  float value = 1;
  static void Describe(TypeInfo<Link>& t) {
    t.Field("other", &Link::other).Field("value", &Link::value);
  }
};

void RegisterBenchTypes() {
  TypeRegistry::Get().Register<Ticker, Behaviour>("Ticker");
  TypeRegistry::Get().Register<Link, Behaviour>("Link");
}

// 100 "Enemy" objects among N untagged ones: the lookup should not grow with N.
void BM_FindGameObjectsWithTag(benchmark::State& state) {
  RegisterBenchTypes();
  World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("Crowd");
  for (int i = 0; i < 100; ++i) world.CreateObject("Enemy")->SetTag("Enemy");
  std::vector<GameObject*> out;
  out.reserve(128);
  for (auto _ : state) {
    world.FindGameObjectsWithTag("Enemy", out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FindGameObjectsWithTag)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_UpdateDispatch(benchmark::State& state) {
  RegisterBenchTypes();
  World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("T")->AddComponent<Ticker>();
  world.Step(1 / 60.0f);
  for (auto _ : state) world.Step(1 / 60.0f);
  // Seconds per behaviour per frame.
  state.counters["per_behaviour"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// A 20-object template (a root and 19 children, each with a component pointing at a sibling),
// cloned and destroyed 1000 times per iteration.
void BM_InstantiateDestroy(benchmark::State& state) {
  RegisterBenchTypes();
  World world;
  GameObject* tmpl = world.CreateTemplate("Squad");
  std::vector<GameObject*> members;
  for (int i = 0; i < 19; ++i) members.push_back(world.CreateObject("Member", tmpl->transform()));
  for (int i = 0; i < 19; ++i) members[i]->AddComponent<Link>()->other = members[(i + 1) % 19];
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) world.Destroy(world.Instantiate(*tmpl, {0, 0, 0}, Identity()));
    world.Step(1 / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
