#include "game/hostiles/HostilesTypes.h"

#include "engine/core/Component.h"
#include "game/damage/DamageTypes.h"
#include "game/hostiles/HelicopterBehaviour.h"
#include "game/hostiles/HelicopterBehaviourF.h"
#include "game/hostiles/MoverBullet.h"
#include "game/hostiles/MoverGuideMissile.h"
#include "game/hostiles/MoverMYMissile.h"
#include "game/hostiles/MoverMissile.h"
#include "game/hostiles/ShootGuideMissile.h"
#include "game/hostiles/WeaponBase.h"

namespace sw::game {

void RegisterHostilesTypes() {
  RegisterDamageTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
  r.Register<WeaponBase, Behaviour>("WeaponBase");
  r.Register<MoverGuideMissile, WeaponBase>("MoverGuideMissile");
  r.Register<MoverMYMissile, WeaponBase>("MoverMYMissile");
  r.Register<MoverMissile, WeaponBase>("MoverMissile");
  r.Register<MoverBullet, WeaponBase>("MoverBullet");
  r.Register<ShootGuideMissile, Behaviour>("ShootGuideMissile");
  r.Register<HelicopterBehaviourF, Behaviour>("HelicopterBehaviourF");
  r.Register<HelicopterBehaviour, Behaviour>("HelicopterBehaviour");
}

}  // namespace sw::game
