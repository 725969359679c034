#include "game/aircraft/AirMission.h"

#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/minimap/Minimap.h"

namespace sw::game {

void AirMission::OnEnable() {
  if (GameObject* hero = SpawnPrefabs::currentPlayer.get()) hero->SetActive(false);
  for (const Ref<GameObject>& r : hide)
    if (GameObject* go = r.get()) go->SetActive(false);
  if (GameObject* j = jet.get())
    if (auto* map = world().FindObjectOfType<kits::Minimap>(true)) map->SetTarget(j->transform());
  if (fogDensity > 0)
    if (auto* rs = world().FindObjectOfType<RenderSettings>()) rs->fogDensity = fogDensity;
}

void AirMission::Describe(TypeInfo<AirMission>& t) {
  t.Field("jet", &AirMission::jet)
      .Field("hide", &AirMission::hide)
      .Field("fogDensity", &AirMission::fogDensity);
}

}  // namespace sw::game
