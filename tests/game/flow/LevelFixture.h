// The real level scene in a fresh world, on a temporary saved store, one run per test.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>

#include "TempSave.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyScript.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameRun.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/Preferences.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/character/EnemyAI.h"

namespace sw::game::testing {

class LevelFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    RegisterAllTypes();
    RegisterFlowTypes();
    save_.emplace("level");
    StartNewRun();
    AudioListener::SetPause(false);
    world_ = std::make_unique<World>();
    world_->MakeCurrent();
  }

  void TearDown() override {
    world_.reset();
    StartNewRun();
    save_.reset();
  }

  // Loads the level scene (build index 3) for a mission and hero and runs its first frame.
  LevelManager& Play(int mission, int hero = 0, bool firstFrame = true) {
    GameManager::Instance().CurrentLevel = mission;
    LevelSelect::selectedCharacter = hero;
    world_->Get<SceneManager>().LoadNow(3);
    // These tests are about the flow: the melee enemies chase but do not hurt the hero, and
    // the soldiers never notice him.
    for (kits::EnemyAI* e : world_->FindObjectsOfType<kits::EnemyAI>(true)) e->attackDamage = 0;
    for (EnemyScript* e : world_->FindObjectsOfType<EnemyScript>(true)) e->maxRange = 0;
    if (firstFrame) Frames(1);
    return level();
  }

  LevelManager& level() {
    auto* lm = world_->FindObjectOfType<LevelManager>();
    EXPECT_NE(lm, nullptr);
    return *lm;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(kFrame);
  }
  // Runs for this much game time at the current time scale (1 while playing).
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

  static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

  std::optional<sw::test::TempSave> save_;
  std::unique_ptr<World> world_;
};

}  // namespace sw::game::testing
