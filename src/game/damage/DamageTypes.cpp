/*
 * Enters the damage components in the one TypeRegistry, each under a name and with its base class,
 * so that a single call makes the whole group known.
 */
#include "game/damage/DamageTypes.h"

#include "engine/core/Component.h"
#include "game/damage/ActiveScripts.h"
#include "game/damage/DamageBase.h"
#include "game/damage/DamageControl.h"
#include "game/damage/DamageManager.h"
#include "game/damage/DamageShoot.h"
#include "game/damage/DeadTime.h"
#include "game/damage/DestroyGameObject.h"
#include "game/damage/DisableObjects.h"
#include "game/damage/Explosion.h"
#include "game/damage/ExplosionObject.h"
#include "game/damage/SpeedsterLight.h"

namespace sw::game {

void RegisterDamageTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // The second type argument is the base, here and below: DamageShoot names DamageBase, entered
  // just before it, while the others sit directly under Behaviour.
  r.Register<DamageBase, Behaviour>("DamageBase");
  r.Register<DamageShoot, DamageBase>("DamageShoot");
  r.Register<DamageManager, Behaviour>("DamageManager");
  r.Register<DamageControl, Behaviour>("DamageControl");
  r.Register<DeadTime, Behaviour>("DeadTime");
  // Death effects and clean-up.
  r.Register<ExplosionObject, Behaviour>("ExplosionObject");
  r.Register<Explosion, Behaviour>("Explosion");
  r.Register<SpeedsterLight, Behaviour>("SpeedsterLight");
  r.Register<DestroyGameObject, Behaviour>("DestroyGameObject");
  r.Register<DisableObjects, Behaviour>("DisableObjects");
  r.Register<ActiveScripts, Behaviour>("ActiveScripts");
}

}  // namespace sw::game
