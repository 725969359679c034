#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/input/Input.h"
#include "game/flow/GameTutorial.h"
#include "game/hero/DemageEnemy.h"

namespace sw::game::testing {
namespace {

// The training, mission 1 of the real level scene.
class TutorialMission : public LevelFixture {
 protected:
  LevelManager& PlayTutorial() {
    LevelManager& lm = Play(1);
    lm.HideInstruction();
    tutorial = world_->FindObjectOfType<GameTutorial>();
    GameObject* m = world_->Find("/Tutorial/MissionTutorial/TutorialHUD/Messages");
    messages = m ? m->transform() : nullptr;
    return lm;
  }
  // The message on screen, 1-based; 0 for none.
  int Showing() const {
    for (size_t i = 0; i < messages->childCount(); ++i)
      if (messages->GetChild(i)->gameObject()->activeSelf()) return int(i) + 1;
    return 0;
  }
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
  EXPECT_FALSE(ai->enabled()) << "asleep until game time runs";
  Tap("space");  // the jump's turn has not come
  Seconds(4);
  EXPECT_EQ(Showing(), 1);
  EXPECT_TRUE(ai->enabled());

  Transform* hero = SpawnPrefabs::currentPlayer->transform();
  hero->SetPosition(hero->position() + Vector3(0, 0, 9));  // into the ring
  Frames(3);
  EXPECT_EQ(Showing(), 0);
  Seconds(3);
  EXPECT_EQ(Showing(), 2);

  for (const char* key : {"space", "j", "k"}) {
    SCOPED_TRACE(key);
    const int before = Showing();
    Tap(key);
    EXPECT_EQ(Showing(), 0);
    Seconds(3);
    EXPECT_EQ(Showing(), before + 1);
  }
  EXPECT_EQ(Showing(), 5);
  EXPECT_EQ(lm.Objectives, 1);

  ai->ApplyDamage(1000);
  Seconds(1);
  EXPECT_EQ(Showing(), 0);
  EXPECT_EQ(lm.Objectives, 0);
  Seconds(6);
  EXPECT_EQ(Showing(), 0) << "nothing after the last message";
  EXPECT_TRUE(Shown(lm.Game_Elements.LevelComplete) || Shown(lm.Game_Elements.FinalComplete));
}

}  // namespace
}  // namespace sw::game::testing
