#include "game/hero/HeroTypes.h"

#include "engine/core/Component.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/ads/AdsTypes.h"

namespace sw::game {

void RegisterHeroTypes() {
  kits::RegisterAdsTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<SpawnPrefabs, Behaviour>("SpawnPrefabs");
}

}  // namespace sw::game
