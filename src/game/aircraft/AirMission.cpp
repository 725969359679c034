#include "game/aircraft/AirMission.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/LevelManager.h"
#include "game/hero/SpawnPrefabs.h"

namespace sw::game {

void AirMission::OnEnable() {
  if (GameObject* hero = SpawnPrefabs::currentPlayer.get()) hero->SetActive(false);
  for (const Ref<GameObject>& r : hide)
    if (GameObject* go = r.get()) go->SetActive(false);
  // The jet's own radar shows what is around it: the street map of the hero missions stays off,
  // and the level controller, which shows it once a mission is on, is given none to show.
  if (auto* level = world().FindObjectOfType<LevelManager>()) {
    if (GameObject* map = level->miniMap.get()) map->SetActive(false);
    level->miniMap = Ref<GameObject>();
  }
  if (fogDensity > 0)
    if (auto* rs = world().FindObjectOfType<RenderSettings>()) rs->fogDensity = fogDensity;
}

void AirMission::Describe(TypeInfo<AirMission>& t) {
  t.Field("jet", &AirMission::jet)
      .Field("hide", &AirMission::hide)
      .Field("fogDensity", &AirMission::fogDensity);
}

}  // namespace sw::game
