#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/flow/ButtonSounds.h"

namespace sw::game::testing {
namespace {

using ButtonClicks = LevelFixture;

// The level's panels click while the game is paused and after the mission's end has silenced
// every source in the scene.
TEST_F(ButtonClicks, PanelButtonsClickThroughThePauseAndTheEndOfTheMission) {
  LevelManager& lm = Play(1);
  auto* sounds = world_->FindObjectOfType<ButtonSounds>();
  ASSERT_NE(sounds, nullptr);
  ASSERT_TRUE(sounds->clip);
  EXPECT_GT(sounds->buttons(), 5);  // the hidden panels' buttons too
  // Panel buttons by panel and name; the panels are hidden, so not found by path.
  auto button = [&](const char* panel, const char* name) -> Button* {
    for (Button* b : world_->FindObjectsOfType<Button>(true))
      if (b->gameObject()->name() == name && b->transform()->parent() &&
          b->transform()->parent()->parent() &&
          b->transform()->parent()->parent()->gameObject()->name() == panel)
        return b;
    ADD_FAILURE() << "no button " << panel << "/" << name;
    return nullptr;
  };

  lm.HideInstruction();
  lm.PauseGame();
  button("PausePanel", "Resume")->Invoke();
  EXPECT_EQ(sounds->clicks(), 1);

  GameManager::Instance().GameStatus = GameManager::kLoose;
  lm.OnLevelCheck();
  Seconds(2.1f);
  AudioSource* source = sounds->source();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->enabled());  // the level's silence
  button("LevelFailed", "Retry")->Invoke();
  EXPECT_EQ(sounds->clicks(), 2);
  EXPECT_TRUE(source->enabled());
  EXPECT_TRUE(source->ignoreListenerPause);

  // The retry reloads the scene; the click goes on in the same source.
  Frames(2);
  auto* again = world_->FindObjectOfType<ButtonSounds>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, sounds);
  EXPECT_EQ(again->source(), source);
}

}  // namespace
}  // namespace sw::game::testing
