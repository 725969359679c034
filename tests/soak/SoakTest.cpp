// Every scene and every mission under random input for a long run: nothing may crash, the
// sanitizer pass must stay silent, and the heap must not grow once the scene has settled.
// SW_SOAK_FRAMES sets the frames per case (`make soak` runs long ones on the sanitizer build;
// the ordinary suite runs a short smoke of the same cases).
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameRun.h"
#include "game/flow/LevelSelect.h"

// Live heap bytes: the sanitizer's count when it runs (its quarantine would hide leaks and
// fake growth in the process size), else the C library's.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace sw {
namespace {

size_t LiveHeapBytes() {
  if (__sanitizer_get_current_allocated_bytes) return __sanitizer_get_current_allocated_bytes();
  return mallinfo2().uordblks;
}

int FramesPerCase() {
  const char* env = std::getenv("SW_SOAK_FRAMES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 3000;
}

struct SoakCase {
  int scene;
  int mission;  // 0: none chosen
  int hero;
};

class Soak : public ::testing::TestWithParam<SoakCase> {
 protected:
  void SetUp() override {
    game::RegisterAllTypes();
    dir_ = std::filesystem::temp_directory_path() / ("sw-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    SavedData::SetDirectory(dir_.string());
    Navigation::SetCacheDirectory("");
    Screen::SetSize(800, 480);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// What a player's hands do: keys held and let go, taps (down and up on one spot, so that
// buttons take them), drags, the back key now and then, the device tilted.
class RandomHands {
 public:
  explicit RandomHands(unsigned seed) : rng_(seed) {}

  void Frame(Input& input) {
    if (liftIn_ > 0 && --liftIn_ == 0) input.SetMouseButton(0, false);
    if (liftIn_ > 0 || rng_() % 4 != 0) return;
    static const char* const kKeys[] = {"w",     "a",    "s",     "d",  "j",          "k",
                                        "space", "left", "right", "up", "left shift", "escape"};
    std::uniform_real_distribution<float> x(0, 800), y(0, 480), g(-1.2f, 1.2f);
    switch (rng_() % 10) {
      case 0:
      case 1:
      case 2: {
        const size_t k = rng_() % std::size(kKeys);
        // The back key mostly let go at once: held, it would flip the pause panel every frame.
        input.SetKey(kKeys[k], k + 1 == std::size(kKeys) ? rng_() % 8 == 0 : rng_() % 2 == 0);
        break;
      }
      case 3:
      case 4:
      case 5:
        input.SetPointer({x(rng_), y(rng_)});
        input.SetMouseButton(0, true);
        liftIn_ = 1 + static_cast<int>(rng_() % 4);
        break;
      case 6:
        input.SetPointer({x(rng_), y(rng_)});  // a drag when the button is held
        break;
      case 7:
        input.SetAcceleration({g(rng_), g(rng_), -1});
        break;
      default:
        break;  // a quiet moment
    }
  }

 private:
  std::mt19937 rng_;
  int liftIn_ = 0;  // frames until a tap lifts
};

TEST_P(Soak, RandomInputForALongRunStaysCleanAndFlat) {
  const SoakCase c = GetParam();
  const int frames = FramesPerCase();
  RandomHands hands(1000 + c.scene * 10 + c.mission);
  // Random taps change scenes now and then; the heap is measured from a while after each
  // arrival, for as long as the scene stays. A leak grows with the frames; a scene that
  // settles stays within a few megabytes of where it settled.
  constexpr int kSettleFrames = 300;
  constexpr size_t kSlack = 8u * 1024 * 1024;
  size_t worstGrowth = 0, baseline = 0;
  int changes = 0, longestStay = 0;
  {
    World world(7);
    world.MakeCurrent();
    game::StartNewRun();
    if (c.mission > 0) game::GameManager::Instance().CurrentLevel = c.mission;
    game::LevelSelect::selectedCharacter = c.hero;
    world.Get<UISystem>();
    auto& scenes = world.Get<SceneManager>();
    scenes.LoadNow(c.scene);
    Input& input = Input::Get();
    int scene = scenes.active().buildIndex, arrived = 0;
    for (int f = 0; f < frames; ++f) {
      hands.Frame(input);
      world.Step(1.0f / 60.0f);
      if (scenes.active().buildIndex != scene) {
        scene = scenes.active().buildIndex;
        arrived = f;
        ++changes;
      }
      if (f - arrived == kSettleFrames) baseline = LiveHeapBytes();
      if (f - arrived > kSettleFrames) {
        const size_t now = LiveHeapBytes();
        if (now > baseline) worstGrowth = std::max(worstGrowth, now - baseline);
        longestStay = std::max(longestStay, f - arrived);
      }
    }
    std::printf(
        "soak scene %d mission %d: %d frames (%.0f s of game time), %d scene changes, "
        "longest stay %d frames, heap %.1f MB, worst growth in a stay %.2f MB\n",
        c.scene, c.mission, frames, world.time().time, changes, longestStay,
        LiveHeapBytes() / 1048576.0, worstGrowth / 1048576.0);
  }
  EXPECT_LT(worstGrowth, kSlack) << "the heap grew while a scene ran";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Soak,
                         ::testing::Values(SoakCase{0, 0, 0}, SoakCase{1, 0, 0}, SoakCase{2, 0, 0},
                                           SoakCase{3, 1, 2}, SoakCase{3, 2, 0}, SoakCase{3, 3, 1},
                                           SoakCase{3, 4, 2}, SoakCase{3, 5, 0}, SoakCase{3, 6, 1},
                                           SoakCase{3, 7, 1}, SoakCase{3, 8, 0}),
                         [](const ::testing::TestParamInfo<SoakCase>& i) {
                           return "Scene" + std::to_string(i.param.scene) + "Mission" +
                                  std::to_string(i.param.mission);
                         });

}  // namespace
}  // namespace sw
