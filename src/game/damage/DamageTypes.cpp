#include "game/damage/DamageTypes.h"

#include "engine/core/Component.h"
#include "game/damage/DamageBase.h"
#include "game/damage/DamageControl.h"
#include "game/damage/DamageManager.h"
#include "game/damage/DamageShoot.h"
#include "game/damage/DeadTime.h"
#include "game/damage/ShipHealth.h"
#include "game/enemies/EnemiesTypes.h"

namespace sw::game {

void RegisterDamageTypes() {
  RegisterEnemiesTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<DamageBase, Behaviour>("DamageBase");
  r.Register<DamageShoot, DamageBase>("DamageShoot");
  r.Register<DamageManager, Behaviour>("DamageManager");
  r.Register<DamageControl, Behaviour>("DamageControl");
  r.Register<ShipHealth, Behaviour>("ShipHealth");
  r.Register<DeadTime, Behaviour>("DeadTime");
}

}  // namespace sw::game
