/*
 * Plays the training mission in the real level scene, from the first message to the end panel.
 * Each awaited action hides its message and brings up the next one three seconds later; the fifth
 * message wakes the brute, and his fall clears the last objective. The tests act as a player
 * would, with keys and by moving the hero, and read the result from the active message objects.
 * PlayTutorial() must run first, since it looks up the objects the tests use.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/input/Input.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/GameTutorial.h"

namespace sw::game::testing {
namespace {

// The training, mission 1 of the real level scene.
class TutorialMission : public LevelFixture {
 protected:
  LevelManager& PlayTutorial() {
    LevelManager& lm = Play(1);
    // The briefing holds game time, so until it is closed the waits between messages would not
    // run.
    lm.HideInstruction();
    tutorial = world_->FindObjectOfType<GameTutorial>();
    GameObject* m = world_->Find("/Tutorial/MissionTutorial/TutorialHUD/Messages");
    // Null when the path is not in the scene. Showing() uses the pointer unchecked, so a test
    // asserts it first.
    messages = m ? m->transform() : nullptr;
    return lm;
  }
  // The message on screen, 1-based; 0 for none.
  int Showing() const {
    for (size_t i = 0; i < messages->childCount(); ++i)
      if (messages->GetChild(i)->gameObject()->activeSelf()) return int(i) + 1;
    return 0;
  }
  // Held for two frames and released for two, so that both changes are seen and the next tap
  // counts as a new press.
  void Tap(const char* key) {
    Input::Get().SetKey(key, true);
    Frames(2);
    Input::Get().SetKey(key, false);
    Frames(2);
  }
  GameTutorial* tutorial = nullptr;
  Transform* messages = nullptr;
};

TEST_F(TutorialMission, EveryMessageWaitsForItsOwnActionAndTheBruteEndsIt) {
  LevelManager& lm = PlayTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(messages, nullptr);
  EXPECT_TRUE(DemageEnemy::isPunch);
  EXPECT_EQ(Showing(), 1);
  GameObject* brute = world_->Find("Brute1");
  ASSERT_NE(brute, nullptr);
  auto* ai = brute->GetComponent<kits::EnemyAI>();
  GameObject* ring = world_->Find("/Tutorial/MissionTutorial/Ring/Marker");
  ASSERT_NE(ring, nullptr);
  Tap("space");  // the jump's turn has not come
  // Longer than the 3 s gap, so a jump wrongly accepted would have brought up message 2 by now.
  Seconds(4);
  EXPECT_EQ(Showing(), 1);
  EXPECT_TRUE(ring->activeSelf()) << "the ring shows where to run";

  Transform* hero = SpawnPrefabs::currentPlayer->transform();
  // Onto the near edge of the ring's disc (radius 1.6 m, 9 m ahead): on it is in it.
  hero->SetPosition(hero->position() + Vector3(0, 0, 7.4f));
  Frames(3);
  EXPECT_EQ(Showing(), 0);
  EXPECT_FALSE(ring->activeSelf()) << "reached: it goes";
  Seconds(3);
  EXPECT_EQ(Showing(), 2);

  // The keys answer messages 2, 3 and 4 in turn, so the loop ends with message 5 on screen.
  for (const char* key : {"space", "j", "k"}) {
    SCOPED_TRACE(key);
    const int before = Showing();
    EXPECT_FALSE(ai->enabled()) << "the brute sleeps through the lessons";
    Tap(key);
    EXPECT_EQ(Showing(), 0);
    Seconds(3);
    EXPECT_EQ(Showing(), before + 1);
  }
  EXPECT_EQ(Showing(), 5);
  Frames(1);
  EXPECT_TRUE(ai->enabled()) << "the fight's message wakes him";
  EXPECT_FALSE(ring->activeSelf());
  hero->SetPosition(brute->transform()->position() + Vector3(0, 0, -6));
  // Taken before the two seconds run, so the distance below is the brute's own movement.
  const Vector3 from = brute->transform()->position();
  Seconds(2);
  EXPECT_GT(Magnitude(brute->transform()->position() - from), 1.0f) << "he comes for the hero";
  EXPECT_EQ(lm.Objectives, 1);

  ai->ApplyDamage(1000);
  Seconds(1);
  EXPECT_EQ(Showing(), 0);
  EXPECT_EQ(lm.Objectives, 0);
  // Twice the gap between messages, enough for a wrongly queued one to appear.
  Seconds(6);
  EXPECT_EQ(Showing(), 0) << "nothing after the last message";
  EXPECT_TRUE(Shown(lm.Game_Elements.LevelComplete) || Shown(lm.Game_Elements.FinalComplete));
}

TEST_F(TutorialMission, ABruteStruckBeforeHisTurnWakesAndHisFallCounts) {
  LevelManager& lm = PlayTutorial();
  auto* ai = world_->Find("Brute1")->GetComponent<kits::EnemyAI>();
  Seconds(1);
  EXPECT_FALSE(ai->enabled());
  // A hit of 10 wakes him without felling him, although message 5 has not come up.
  ai->TakeHit(10, SpawnPrefabs::currentPlayer.get());
  Frames(1);
  EXPECT_TRUE(ai->enabled());
  ai->ApplyDamage(1000);
  Seconds(1);
  // No lesson was done here: his fall alone clears the objective.
  EXPECT_EQ(lm.Objectives, 0);
}

}  // namespace
}  // namespace sw::game::testing
