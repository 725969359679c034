// A frame of play allocates nothing once the level is running: every allocation in the loop
// is counted by replacing the global operator new for this program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/OffscreenContext.h"
#include "engine/ui/UISystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameRun.h"
#include "game/flow/LevelManager.h"

namespace {
std::atomic<long> allocations{0};
bool counting = false;
}  // namespace

// The sanitizer build keeps its own allocator; the count is taken in the normal build.
#ifndef __SANITIZE_ADDRESS__
// The pairs below match (malloc with free); GCC cannot see that across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace sw::game {
namespace {

TEST(IdleFrame, PlayingAMissionAllocatesNothingPerFrame) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "allocations are counted in the normal build";
#endif
  RegisterAllTypes();
  auto dir = std::filesystem::temp_directory_path() / "sw_idle_frame";
  std::filesystem::remove_all(dir);
  SavedData::SetDirectory(dir.string());
  StartNewRun();
  // Headless, then drawing every frame (3D and the interface) into an offscreen context.
  std::unique_ptr<OffscreenContext> gl = OffscreenContext::Create(800, 480);
  for (int mission : {1, 2, -2}) {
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
    // The hero runs forward the whole time; enemies chase, the timer ticks.
    Input::Get().SetKey("w", true);
    for (int i = 0; i < 180; ++i) world.Step(1 / 60.0f);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 120; ++i) world.Step(1 / 60.0f);
    counting = false;
    Input::Get().Reset();
    EXPECT_EQ(allocations.load(), 0) << "allocations in 120 frames of mission " << mission;
  }
  StartNewRun();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sw::game
