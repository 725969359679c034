#include "game/flow/GameRun.h"

#include "engine/storage/KeyValueStore.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/MenuSettings.h"
#include "game/flow/Preferences.h"
#include "kits/ads/AdService.h"

namespace sw::game {

void StartNewRun() {
  GameManager::instance().reset();
  Preferences::instance().reset();
  LevelSelect::selectedCharacter = 0;
  kits::AdService::ResetForNewRun();
  SavedData::Close();
  // Settings are read from the store again on first use.
  GameSettings::Reload();
  MenuSettings::Reload();
}

}  // namespace sw::game
