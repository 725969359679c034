#include <gtest/gtest.h>

#include "../flow/LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

namespace sw::game::testing {
namespace {

using HeroSpawn = LevelFixture;

TEST_F(HeroSpawn, ClonesTheChosenHero) {
  struct Case {
    int hero;
    const char* name;
    bool throwButton;
  } cases[] = {{0, "Nightwarden(Clone)", true},
               {1, "Skyhero(Clone)", false},
               {2, "Speedster(Clone)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(1, c.hero, false);
    auto* spawner = world_->FindObjectOfType<SpawnPrefabs>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(SpawnPrefabs::currentPlayer);
    EXPECT_EQ(SpawnPrefabs::currentPlayer->name(), c.name);
    EXPECT_TRUE(SpawnPrefabs::currentPlayer->CompareTag("Player"));
    EXPECT_EQ(spawner->magicPoint(), SpawnPrefabs::currentPlayer->transform()->GetChild(0));
    // Before any frame: the level controller's creation step already saw the hero.
    EXPECT_TRUE(level().PlayerMain == SpawnPrefabs::currentPlayer);
    EXPECT_EQ(spawner->nightwardenMagic->gameObject()->activeSelf(), c.throwButton);
    EXPECT_EQ(spawner->webCountText->text, std::to_string(spawner->webCount));
  }
}

TEST_F(HeroSpawn, AnUnknownHeroFallsBackToTheFirst) {
  Log::Capture log;
  Play(1, 7, false);
  ASSERT_TRUE(SpawnPrefabs::currentPlayer);
  EXPECT_EQ(SpawnPrefabs::currentPlayer->name(), "Nightwarden(Clone)");
  EXPECT_TRUE(log.Contains("hero 7 is not in the list"));
  // Only hero 0 itself switches the throw button on.
  EXPECT_FALSE(
      world_->FindObjectOfType<SpawnPrefabs>()->nightwardenMagic->gameObject()->activeSelf());
}

TEST_F(HeroSpawn, AsksForTheBannerAtStart) {
  Log::Capture log;
  Play(1, 0, false);
  EXPECT_FALSE(log.Contains("ShowBanner"));
  Frames(1);
  EXPECT_TRUE(log.Contains("ShowBanner(Top, Smart)"));
}

}  // namespace
}  // namespace sw::game::testing
