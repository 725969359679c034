// A frame of play allocates nothing once the level is running.
#include <gtest/gtest.h>

#include <optional>

#include "AllocationCounter.h"
#include "TempSave.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/OffscreenContext.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameRun.h"
#include "game/flow/LevelManager.h"
#include "game/hostiles/AIController.h"
#include "game/hostiles/ShootTracer.h"

namespace sw::game {
namespace {

struct IdleCase {
  int mission;
  bool drawn;  // every frame drawn (3D and the interface) into an offscreen context
};

class IdleMission : public ::testing::TestWithParam<IdleCase> {};

// Headless, and drawn where it draws something of its own (a city, the coast from the air).
INSTANTIATE_TEST_SUITE_P(IdleFrame, IdleMission,
                         ::testing::Values(IdleCase{1, false}, IdleCase{2, false},
                                           IdleCase{3, false}, IdleCase{3, true},
                                           IdleCase{4, false}, IdleCase{5, false},
                                           IdleCase{5, true}),
                         [](const ::testing::TestParamInfo<IdleCase>& param) {
                           return "Mission" + std::to_string(param.param.mission) +
                                  (param.param.drawn ? "Drawn" : "Headless");
                         });

TEST_P(IdleMission, PlayingItAllocatesNothingPerFrame) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  const IdleCase c = GetParam();
  std::unique_ptr<OffscreenContext> gl;
  if (c.drawn) {
    gl = OffscreenContext::Create(400, 240);
    if (!gl) GTEST_SKIP() << "no GL context here";
  }
  RegisterAllTypes();
  test::TempSave save("idle_frame_" + std::to_string(c.mission) + (c.drawn ? "_drawn" : ""));
  StartNewRun();
  {
    World world(7);
    world.Get<UISystem>();
    if (gl) gl->Attach(world);
    GameManager::Instance().CurrentLevel = c.mission;
    world.Get<SceneManager>().LoadNow(3);
    world.Step(1 / 60.0f);
    auto* lm = world.FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    lm->HideInstruction();
    // The hero runs forward the whole time, and so does the jet in an air mission, on full
    // throttle; enemies chase, the timer ticks. The coast's tracer guns are taken away: each of
    // their rounds is a new object, and the frame of the jet and its world is what is counted.
    for (ShootTracer* t : world.FindObjectsOfType<ShootTracer>(true)) world.Destroy(t);
    Input::Get().SetKey("w", true);
    for (int i = 0; i < 180; ++i) world.Step(1 / 60.0f);
    test::AllocationCount count;
    for (int i = 0; i < 120; ++i) world.Step(1 / 60.0f);
    const long allocations = count.stop();
    Input::Get().Reset();
    EXPECT_EQ(allocations, 0) << "allocations in 120 frames";
  }
  StartNewRun();
}

// Projectiles of every mover in flight, seekers searching the "Enemy" tag and homing, the enemy
// missiles chasing the "Player": once they are out, their frames allocate nothing. Missiles fly
// high among the targets, rounds in lanes of their own below, so nothing ends meanwhile (an
// ending may allocate, as spawning does).
TEST(IdleFrame, ProjectilesInFlightAllocateNothingPerFrame) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  RegisterAllTypes();
  World world(5);
  world.MakeCurrent();
  Random& rnd = world.random();
  for (int i = 0; i < 60; ++i) {
    GameObject* t = world.CreateObject("Heli");
    t->SetTag("Enemy");
    t->transform()->SetPosition({rnd.Range(-300.0f, 300.0f), 300, rnd.Range(300.0f, 600.0f)});
  }
  world.CreateObject("Player")->transform()->SetPosition({0, 300, 700});
  struct Kind {
    const char* name;
    float height;  // [m]
  } kinds[] = {{"missile_player", 300},   {"missile_guided", 300}, {"missile_enemy", 300},
               {"rocket_player", 300},    {"bullet_enemy", 50},    {"bullet_enemy air", 60},
               {"bullet_minirocket", 70}, {"bullet_normal", 80},   {"bullet_player", 90}};
  for (const Kind& k : kinds) {
    const GameObject& tmpl = LoadTemplate(world, k.name);
    for (int i = 0; i < 40; ++i) {
      GameObject* p =
          world.Instantiate(tmpl, {i * 12.0f - 240, k.height, rnd.Range(-20.0f, 0.0f)}, Identity());
      // The player's rounds fly on the push their launcher gives them.
      if (k.name == std::string("bullet_player"))
        p->GetComponent<Rigidbody>()->SetVelocity({0, 0, 200});
    }
  }
  // Past the seekers' first searches and the end of the missiles' launch sounds, and short of
  // the rockets' burst at 2.5 s.
  for (int i = 0; i < 76; ++i) world.Step(1 / 60.0f);
  auto flying = [&] {
    return world.FindGameObjectsWithTag("missile").size() +
           world.FindGameObjectsWithTag("bullet").size();
  };
  const size_t before = flying();
  test::AllocationCount count;
  for (int i = 0; i < 60; ++i) world.Step(1 / 60.0f);
  const long allocations = count.stop();
  EXPECT_EQ(before, 360u);
  EXPECT_EQ(flying(), before) << "nothing ended";
  EXPECT_EQ(allocations, 0) << "allocations in 60 frames of " << before << " projectiles";
}

// The carrier mission with its fighters in the air: the pilots' rays and states and the flight
// model run every frame. They hold their fire here, so that only their own work is counted.
TEST(CarrierFrame, FightersInTheAirAllocateNothingPerFrame) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  RegisterAllTypes();
  test::TempSave save("carrier_frame");
  StartNewRun();
  {
    World world(7);
    world.Get<UISystem>();
    GameManager::Instance().CurrentLevel = 8;
    world.Get<SceneManager>().LoadNow(3);
    world.Step(1 / 60.0f);
    auto* lm = world.FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    lm->HideInstruction();
    for (AIController* ai : world.FindObjectsOfType<AIController>(true)) ai->AttackRate = 100;
    // The jet is put within range of the carrier: all five fighters are off the deck and
    // flown by their pilots 25 s later.
    GameObject* jet = world.Find("Player");
    ASSERT_NE(jet, nullptr);
    jet->transform()->SetPosition({0, 120, 0});
    for (int i = 0; i < 60 * 30; ++i) world.Step(1 / 60.0f);
    int flying = 0;
    for (AIController* ai : world.FindObjectsOfType<AIController>()) flying += ai->enabled();
    EXPECT_GE(flying, 5);
    test::AllocationCount count;
    for (int i = 0; i < 120; ++i) world.Step(1 / 60.0f);
    EXPECT_EQ(count.stop(), 0) << "allocations in 120 frames";
  }
  StartNewRun();
}

}  // namespace
}  // namespace sw::game
