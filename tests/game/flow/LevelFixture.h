// The real level scene in a fresh world, on a temporary saved store, one run per test.
#pragma once

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/WorldFixture.h"
#include "game/enemies/EnemyScript.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/Preferences.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/character/EnemyAI.h"

namespace sw::game::testing {

class LevelFixture : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  LevelFixture() : WorldFixture(kFrame) {}

  void SetUp() override {
    UseTempSave("level");
    AudioListener::SetPause(false);
    WorldFixture::SetUp();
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

  static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
};

}  // namespace sw::game::testing
