// Frames of a busy air battle, held steady: N live projectiles of every mover among 200 cruising
// helicopter hulls that they strike. Half are seeking missiles that search the "Enemy" tag and
// home; the enemy's missiles chase the "Player"; the player's cannon rounds fly free on their
// push and are swept between steps. Whatever ends (a hit, a fuse, the end of a flight) is
// replaced at once from its template, as busy guns would, so every frame starts with N in the
// air; the replacing, the impacts and the blasts (damage, push) are timed with the rest.
// Rows: effects:0 leaves out what an ending spawns (impact and explosion effects, the blasts'
// debris), so the projectiles' own cost shows; effects:1 spawns it all, as the game does.
// Compare the 1000 and 2000 rows: the cost of a frame should grow no faster than the projectiles
// do. Counters: live (in the air at the end), ended (projectiles replaced, a frame), bodies
// (physics bodies at the end: the projectiles, the targets and the debris of their blasts).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"
#include "game/damage/DamageShoot.h"

namespace sw::game {
namespace {

constexpr float kFrame = 1 / 60.0f;
constexpr int kTargets = 200;
constexpr float kSpread = 1500;     // [m] half the width of the battle
constexpr float kCruise = 40;       // [m/s] the targets' speed
constexpr float kRoundSpeed = 400;  // [m/s] the player's rounds, pushed once at launch
// Before timing: past the longest life of a projectile (5.4 s) and of what its end leaves (3 s),
// so the timed frames see the battle steady, every kind ending and replaced at its own rate.
constexpr int kWarmUpFrames = 330;
constexpr int kTimedFrames = 300;

// Shares of the projectiles, by template: half are seeking missiles.
struct Share {
  const char* tmpl;
  int percent;
};
constexpr Share kMix[] = {
    {"missile_player", 30}, {"missile_guided", 20},    // MoverMYMissile, seeking
    {"missile_enemy", 10},                             // MoverGuideMissile after "Player"
    {"rocket_player", 10},                             // MoverMissile
    {"bullet_player", 15},                             // MoverBullet, free and swept
    {"bullet_enemy", 10},   {"bullet_minirocket", 5},  // MoverBullet, driven
};

// A target's flight: straight on at a steady speed, turned back at the battle's edge. Its body
// is kinematic, as a helicopter's is, so it is moved by hand every frame.
class Cruise : public Behaviour {
 public:
  void Update() override {
    Transform* t = transform();
    Vector3 p = t->position() + t->forward() * (kCruise * Time::deltaTime());
    if (std::abs(p.x) > kSpread || std::abs(p.z) > kSpread) {
      t->SetRotation(t->rotation() * Euler(0, 180, 0));
      p = t->position();
    }
    t->SetPosition(p);
  }
  static void Describe(TypeInfo<Cruise>&) {}
};

struct Battle {
  std::unique_ptr<World> world = std::make_unique<World>(9);
  std::vector<const GameObject*> templates;  // of each slot
  std::vector<Ref<GameObject>> slots;
  long ended = 0;

  Vector3 Somewhere() {
    Random& rnd = world->random();
    return {rnd.Range(-kSpread, kSpread), rnd.Range(50.0f, 250.0f), rnd.Range(-kSpread, kSpread)};
  }

  void Launch(size_t slot) {
    Random& rnd = world->random();
    GameObject* p = world->Instantiate(*templates[slot], Somewhere(),
                                       Euler(rnd.Range(-20.0f, 20.0f), rnd.Range(0.0f, 360.0f), 0));
    if (templates[slot]->name() == "bullet_player")
      p->GetComponent<Rigidbody>()->SetVelocity(p->transform()->forward() * kRoundSpeed);
    slots[slot] = p;
  }

  // Ended projectiles are gone by the next frame: their slots take fresh ones.
  void Refill() {
    for (size_t i = 0; i < slots.size(); ++i)
      if (!slots[i]) {
        Launch(i);
        ++ended;
      }
  }

  Battle(int projectiles, bool effects) {
    world->MakeCurrent();
    Random& rnd = world->random();
    for (int i = 0; i < kTargets; ++i) {
      // Named as the helicopters' collider objects are, so blasts look them up as aircraft.
      GameObject* t = world->CreateObject("HelicopterEnemy");
      t->SetTag("Enemy");
      t->transform()->SetPosition(Somewhere());
      t->transform()->SetRotation(Euler(0, rnd.Range(0.0f, 360.0f), 0));
      t->AddComponent<Rigidbody>()->isKinematic = true;
      t->AddComponent<BoxCollider>()->size = {3, 3, 10};
      t->AddComponent<Cruise>();
    }
    GameObject* player = world->CreateObject("Player");
    player->transform()->SetPosition({0, 150, 0});
    player->AddComponent<Rigidbody>()->isKinematic = true;
    player->AddComponent<BoxCollider>()->size = {8, 2, 10};
    for (const Share& s : kMix) {
      GameObject& tmpl = LoadTemplate(*world, s.tmpl);
      if (!effects)
        if (auto* d = tmpl.GetComponent<DamageShoot>()) {
          d->Effect.Reset();
          d->waterEffecet.Reset();
        }
      const int count = projectiles * s.percent / 100;
      for (int i = 0; i < count && static_cast<int>(slots.size()) < projectiles; ++i) {
        templates.push_back(&tmpl);
        slots.emplace_back();
      }
    }
    Refill();
    ended = 0;
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
  }

  void Frame() {
    world->Step(kFrame);
    Refill();
  }

  size_t live() const {
    size_t n = 0;
    for (const Ref<GameObject>& s : slots) n += s.get() != nullptr;
    return n;
  }
};

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("ALSOFT_DRIVERS", "null", 0);  // headless: no sound device
  Assets::SetDataRoot(std::string(SW_SOURCE_DIR) + "/data");
  RegisterAllTypes();
  TypeRegistry::Get().Register<Cruise, Behaviour>("Cruise");
}

void BM_ProjectileFrame(benchmark::State& state) {
  Setup();
  Battle battle(static_cast<int>(state.range(0)), state.range(1) != 0);
  const long before = battle.ended;
  for (auto _ : state) battle.Frame();
  state.counters["ended"] =
      static_cast<double>(battle.ended - before) / static_cast<double>(state.iterations());
  state.counters["live"] = static_cast<double>(battle.live());
  state.counters["bodies"] = static_cast<double>(PhysicsWorld::Of(*battle.world).bodyCount());
}
// A fixed run of frames, so that every row and every build times the same stretch of the battle.
BENCHMARK(BM_ProjectileFrame)
    ->ArgsProduct({{1000, 2000}, {0, 1}})
    ->ArgNames({"", "effects"})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw::game
