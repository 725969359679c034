#include "game/hero/SpawnPrefabs.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelSelect.h"
#include "kits/ads/AdService.h"

namespace sw::game {

Ref<GameObject> SpawnPrefabs::currentPlayer;

void SpawnPrefabs::Awake() {
  int index = LevelSelect::selectedCharacter;
  // The selection screen only offers listed heroes; anything else falls back to the first.
  if (index < 0 || index >= static_cast<int>(players.size())) {
    Log::Warning("SpawnPrefabs: hero " + std::to_string(index) + " is not in the list of " +
                 std::to_string(players.size()) + "; spawning hero 0");
    index = 0;
  }
  currentPlayer = nullptr;
  magicInstantiationPosition = nullptr;
  GameObject* hero = index < static_cast<int>(players.size()) ? players[index].get() : nullptr;
  if (!hero) {
    Log::Error("SpawnPrefabs: no hero template to spawn");
    return;
  }
  Transform* t = hero->transform();
  GameObject* clone = world().Instantiate(*hero, t->position(), t->rotation());
  currentPlayer = clone;
  magicInstantiationPosition = clone->transform()->GetChild(0);

  if (LevelSelect::selectedCharacter == 0 && nightwardenMagic)
    nightwardenMagic->gameObject()->SetActive(true);
  if (webCountText) webCountText->text = std::to_string(webCount);
}

void SpawnPrefabs::Start() {
  kits::AdService::Instance().ShowBanner(kits::BannerPlacement::Top, kits::BannerKind::Smart);
}

void SpawnPrefabs::Describe(TypeInfo<SpawnPrefabs>& t) {
  t.Field("players", &SpawnPrefabs::players)
      .Field("nightwardenMagic", &SpawnPrefabs::nightwardenMagic)
      .Field("webCount", &SpawnPrefabs::webCount)
      .Field("webCountText", &SpawnPrefabs::webCountText)
      .Order(kExecutionOrder);
}

}  // namespace sw::game
