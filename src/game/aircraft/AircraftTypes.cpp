#include "game/aircraft/AircraftTypes.h"

#include "engine/core/Component.h"
#include "game/aircraft/BulletCS.h"
#include "game/aircraft/Indicator.h"
#include "game/aircraft/MissileCS.h"
#include "game/aircraft/WeaponLauncher.h"
#include "game/hostiles/HostilesTypes.h"
#include "game/hostiles/WeaponBase.h"

namespace sw::game {

void RegisterAircraftTypes() {
  RegisterHostilesTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
  r.Register<WeaponLauncher, WeaponBase>("WeaponLauncher");
  r.Register<Indicator, Behaviour>("Indicator");
  r.Register<BulletCS, Behaviour>("BulletCS");
  r.Register<MissileCS, Behaviour>("MissileCS");
}

}  // namespace sw::game
