#include <gtest/gtest.h>

#include "../flow/LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/TimeNormal.h"
#include "kits/character/PlayerController.h"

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
    Play(2, c.hero, false);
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
  Play(2, 7, false);
  ASSERT_TRUE(SpawnPrefabs::currentPlayer);
  EXPECT_EQ(SpawnPrefabs::currentPlayer->name(), "Nightwarden(Clone)");
  EXPECT_TRUE(log.Contains("hero 7 is not in the list"));
  // Only hero 0 itself switches the throw button on.
  EXPECT_FALSE(
      world_->FindObjectOfType<SpawnPrefabs>()->nightwardenMagic->gameObject()->activeSelf());
}

TEST_F(HeroSpawn, AsksForTheBannerAtStart) {
  Log::Capture log;
  Play(2, 0, false);
  EXPECT_FALSE(log.Contains("ShowBanner"));
  Frames(1);
  EXPECT_TRUE(log.Contains("ShowBanner(Top, Smart)"));
}

// Each hero shows the button of its own power; the flight's stronger punches last the run.
TEST_F(HeroSpawn, EachHeroShowsItsOwnPowerButton) {
  struct Case {
    int hero;
    bool fly, web, run;
  } cases[] = {{0, false, true, false}, {1, true, false, false}, {2, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero);
    Play(2, c.hero);
    EXPECT_EQ(world_->Find("/HUD/FlyButton") != nullptr, c.fly);
    EXPECT_EQ(world_->Find("/HUD/ThrowButton") != nullptr, c.web);
    EXPECT_EQ(world_->Find("/HUD/RunButton") != nullptr, c.run);
  }
  DemageEnemy::isPunch = true;
  Play(2, 1);
  world_->FindObjectOfType<SpawnPrefabs>()->Magic(1);
  Play(3, 0);  // next mission, another hero
  EXPECT_FALSE(DemageEnemy::isPunch);
  DemageEnemy::isPunch = true;
}

// A power's key presses its button as a tap would: only while it can be pressed and the
// mission runs.
TEST_F(HeroSpawn, PowerKeysPressTheirButtons) {
  LevelManager& lm = Play(2, 1);
  auto* spawner = world_->FindObjectOfType<SpawnPrefabs>();
  Input& in = world_->Get<Input>();
  auto press = [&](const char* key) {
    in.SetKey(key, true);
    Frames(1);
    in.SetKey(key, false);
    Frames(1);
  };
  press("f");  // the briefing holds game time
  EXPECT_FALSE(spawner->beamReady());
  lm.HideInstruction();
  Frames(1);
  press("t");  // not this hero's power
  press("r");
  EXPECT_EQ(spawner->webCount, 5);
  EXPECT_EQ(Time::timeScale(), 1);
  press("f");
  EXPECT_TRUE(spawner->beamReady());
  const float up = SpawnPrefabs::currentPlayer->transform()->position().y;
  press("f");  // the button is off while flying
  EXPECT_NEAR(SpawnPrefabs::currentPlayer->transform()->position().y, up, 0.5f);
  DemageEnemy::isPunch = true;
}

// A brute the web carries off is counted once, so the mission can still be won.
TEST_F(HeroSpawn, ABruteTakenByTheWebStillCounts) {
  LevelManager& lm = Play(2, 0);
  lm.HideInstruction();
  const int before = lm.Objectives;
  kits::EnemyAI* brute = world_->FindObjectOfType<kits::EnemyAI>();
  ASSERT_NE(brute, nullptr);
  Ref<GameObject> body = brute->gameObject();
  GameObject* tpl = world_->FindObjectOfType<SpawnPrefabs>()->shurikenPrefab.get();
  ASSERT_NE(tpl, nullptr);
  GameObject* web =
      world_->Instantiate(*tpl, body->transform()->position() + Vector3(0, 1, -1.5f), Identity());
  ASSERT_NE(web, nullptr);
  Seconds(0.5f);
  EXPECT_FALSE(body);
  EXPECT_EQ(lm.Objectives, before - 1);
  Seconds(4);
  EXPECT_EQ(lm.Objectives, before - 1);
}

// The Speedster's run lasts the kit's sprint time, then stops with its effect.
TEST_F(HeroSpawn, SpeedRunEndsAfterTheSprint) {
  LevelManager& lm = Play(2, 2);
  lm.HideInstruction();
  Frames(1);
  auto* spawner = world_->FindObjectOfType<SpawnPrefabs>();
  spawner->Magic(3);
  Frames(2);
  auto* pc = SpawnPrefabs::currentPlayer->GetComponent<kits::PlayerController>();
  EXPECT_TRUE(pc->sprinting());
  EXPECT_EQ(Time::timeScale(), SpawnPrefabs::kSpeedRunScale);
  Frames(static_cast<int>(pc->sprintTime / SpawnPrefabs::kSpeedRunScale / kFrame) + 5);
  EXPECT_FALSE(pc->sprinting());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_NE(SpawnPrefabs::currentPlayer->GetComponent<TimeNormal>()->lastStop(), nullptr);
}

}  // namespace
}  // namespace sw::game::testing
