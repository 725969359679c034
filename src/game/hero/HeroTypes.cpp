#include "game/hero/HeroTypes.h"

#include "engine/core/Component.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/InstantDeath.h"
#include "game/hero/KickDamageEnemy.h"
#include "game/hero/SpawnPrefabs.h"
#include "game/hero/ThrowWeb.h"
#include "kits/ads/AdsTypes.h"

namespace sw::game {

void RegisterHeroTypes() {
  kits::RegisterAdsTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<SpawnPrefabs, Behaviour>("SpawnPrefabs");
  r.Register<ThrowWeb, Behaviour>("ThrowWeb");
  r.Register<DemageEnemy, Behaviour>("DemageEnemy");
  r.Register<KickDamageEnemy, Behaviour>("KickDamageEnemy");
  r.Register<InstantDeath, Behaviour>("InstantDeath");
}

}  // namespace sw::game
