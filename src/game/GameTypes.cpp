#include "game/GameTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "game/WeaponBase.h"
#include "game/aircraft/AircraftTypes.h"
#include "game/ambience/AmbienceTypes.h"
#include "game/damage/DamageTypes.h"
#include "game/enemies/EnemiesTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/LevelManager.h"
#include "game/hero/HeroTypes.h"
#include "game/hostiles/HostilesTypes.h"
#include "kits/ads/AdsTypes.h"
#include "kits/character/CharacterKitTypes.h"
#include "kits/character/LevelHost.h"
#include "kits/minimap/MinimapTypes.h"
#include "kits/touch/TouchTypes.h"

namespace sw::game {

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Engine first: game types name engine types as their bases and field types.
  RegisterPhysicsTypes();
  RegisterNavTypes();
  RegisterAnimTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterUITypes();
  kits::RegisterAdsTypes();
  kits::RegisterMinimapTypes();
  kits::RegisterTouchTypes();
  kits::RegisterCharacterKitTypes();
  kits::LevelHost::Install(&LevelManager::Host());
  // Then the game's own, its folders from the bottom up (src/game/README.md): a type's base is
  // registered before it.
  TypeRegistry::Get().Register<WeaponBase, Behaviour>("WeaponBase");
  RegisterFlowTypes();
  RegisterEnemiesTypes();
  RegisterHeroTypes();
  RegisterDamageTypes();
  RegisterAircraftTypes();
  RegisterHostilesTypes();
  RegisterAmbienceTypes();
}

}  // namespace sw::game
