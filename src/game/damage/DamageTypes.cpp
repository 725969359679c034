#include "game/damage/DamageTypes.h"

#include "engine/core/Component.h"
#include "game/damage/ActiveScripts.h"
#include "game/damage/DeadTime.h"
#include "game/damage/DestroyGameObject.h"
#include "game/damage/DisableObjects.h"
#include "game/damage/Explosion.h"
#include "game/damage/ExplosionObject.h"
#include "game/damage/SpeedsterLight.h"
#include "game/enemies/EnemiesTypes.h"

namespace sw::game {

void RegisterDamageTypes() {
  RegisterEnemiesTypes();
  TypeRegistry& r = TypeRegistry::Get();
  // Death effects and clean-up.
  r.Register<ExplosionObject, Behaviour>("ExplosionObject");
  r.Register<Explosion, Behaviour>("Explosion");
  r.Register<DeadTime, Behaviour>("DeadTime");
  r.Register<SpeedsterLight, Behaviour>("SpeedsterLight");
  r.Register<DestroyGameObject, Behaviour>("DestroyGameObject");
  r.Register<DisableObjects, Behaviour>("DisableObjects");
  r.Register<ActiveScripts, Behaviour>("ActiveScripts");
}

}  // namespace sw::game
