// A frame of play allocates nothing once the level is running.
#include <gtest/gtest.h>

#include <optional>

#include "AllocationCounter.h"
#include "TempSave.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenContext.h"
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

TEST(IdleFrame, PlayingAMissionAllocatesNothingPerFrame) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  RegisterAllTypes();
  test::TempSave save("idle_frame");
  StartNewRun();
  // Headless, then drawing every frame (3D and the interface) into an offscreen context.
  std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(800, 480);
  for (int mission : {1, 2, -2, 4, -4}) {
    SCOPED_TRACE(mission);
    if (mission < 0 && !gl) GTEST_SKIP() << "no GL context here";
    World world(7);
    world.Get<UISystem>();
    if (mission < 0) {
      mission = -mission;
      gl->Attach(world);
    }
    GameManager::Instance().CurrentLevel = mission;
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
    EXPECT_EQ(allocations, 0) << "allocations in 120 frames of mission " << mission;
  }
  StartNewRun();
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
    GameManager::Instance().CurrentLevel = 7;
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
