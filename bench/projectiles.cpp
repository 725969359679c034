// Frames of a busy air battle: N live projectiles of every mover (half of them seeking missiles
// that search the "Enemy" tag and home) among 200 targets, from the game's own templates.
// Compare the 1000 and 2000 rows: the cost of a frame should grow no faster than the
// projectiles do, since a seeker looks only at the tagged objects, never the whole scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"

namespace sw::game {
namespace {

constexpr float kFrame = 1 / 60.0f;
constexpr int kTargets = 200;
// Rebuilt before the first projectiles' lives run out (rounds live 3 s, missiles burst at 4.5).
constexpr int kFramesPerBattle = 150;

// Shares of the projectiles, by template: half are seeking missiles.
struct Share {
  const char* tmpl;
  int percent;
};
constexpr Share kMix[] = {
    {"missile_player", 30}, {"missile_guided", 20},     // MoverMYMissile, seeking
    {"missile_enemy", 15},                              // MoverGuideMissile after "Player"
    {"rocket_player", 15},                              // MoverMissile
    {"bullet_enemy", 10},   {"bullet_minirocket", 10},  // MoverBullet, driven
};

std::unique_ptr<World> Battle(int projectiles) {
  auto world = std::make_unique<World>(9);
  world->MakeCurrent();
  Random& rnd = world->random();
  // The targets sit without colliders, so nothing ends and every projectile keeps flying.
  auto somewhere = [&](float spread) {
    return Vector3(rnd.Range(-spread, spread), rnd.Range(50.0f, 250.0f),
                   rnd.Range(-spread, spread));
  };
  for (int i = 0; i < kTargets; ++i) {
    GameObject* t = world->CreateObject("Heli");
    t->SetTag("Enemy");
    t->transform()->SetPosition(somewhere(1500));
  }
  world->CreateObject("Player")->transform()->SetPosition({0, 150, 0});
  int made = 0;
  for (const Share& s : kMix) {
    const GameObject& tmpl = LoadTemplate(*world, s.tmpl);
    const int count = projectiles * s.percent / 100;
    for (int i = 0; i < count && made < projectiles; ++i, ++made)
      world->Instantiate(tmpl, somewhere(1500),
                         Euler(rnd.Range(-20.0f, 20.0f), rnd.Range(0.0f, 360.0f), 0));
  }
  for (int i = 0; i < 5; ++i) world->Step(kFrame);
  return world;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("ALSOFT_DRIVERS", "null", 0);  // headless: no sound device
  Assets::SetDataRoot(std::string(SW_SOURCE_DIR) + "/data");
  RegisterAllTypes();
}

void BM_ProjectileFrame(benchmark::State& state) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  std::unique_ptr<World> world = Battle(n);
  int frame = 0;
  for (auto _ : state) {
    if (frame == kFramesPerBattle) {
      state.PauseTiming();
      world.reset();
      world = Battle(n);
      frame = 0;
      state.ResumeTiming();
    }
    world->Step(kFrame);
    ++frame;
  }
  state.counters["live"] = static_cast<double>(world->FindGameObjectsWithTag("missile").size() +
                                               world->FindGameObjectsWithTag("bullet").size());
}
BENCHMARK(BM_ProjectileFrame)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw::game
