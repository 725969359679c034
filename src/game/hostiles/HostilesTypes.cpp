/*
 * Enters the hostile vehicles' components and the projectile movers into the shared type registry,
 * pairing each C++ type with its base type and a name. It keeps no state of its own and does all
 * its work in one call.
 */
#include "game/hostiles/HostilesTypes.h"

#include "engine/core/Component.h"
#include "game/WeaponBase.h"
#include "game/hostiles/AIController.h"
#include "game/hostiles/AIDestroyedTurret.h"
#include "game/hostiles/FlightSystem.h"
#include "game/hostiles/HelicopterBehaviour.h"
#include "game/hostiles/HelicopterBehaviourF.h"
#include "game/hostiles/ManageHealth.h"
#include "game/hostiles/MoverBullet.h"
#include "game/hostiles/MoverGuideMissile.h"
#include "game/hostiles/MoverMYMissile.h"
#include "game/hostiles/MoverMissile.h"
#include "game/hostiles/RadarSystem.h"
#include "game/hostiles/RotateTurret.h"
#include "game/hostiles/SetFlyF16_Carrier.h"
#include "game/hostiles/ShootBullet.h"
#include "game/hostiles/ShootGuideMissile.h"
#include "game/hostiles/ShootTracer.h"
#include "game/hostiles/TracerBulletCtrl.h"
#include "game/hostiles/WeaponController.h"

namespace sw::game {

void RegisterHostilesTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // The movers are entered under WeaponBase, while the other types here go directly under
  // Behaviour. The base argument has to agree with the class's real inheritance.
  r.Register<MoverGuideMissile, WeaponBase>("MoverGuideMissile");
  r.Register<MoverMYMissile, WeaponBase>("MoverMYMissile");
  r.Register<MoverMissile, WeaponBase>("MoverMissile");
  r.Register<MoverBullet, WeaponBase>("MoverBullet");
  // Each string repeats its class name exactly. The compiler does not compare the two, so renaming
  // a class leaves the old string in place unless it is changed by hand.
  r.Register<ShootGuideMissile, Behaviour>("ShootGuideMissile");
  r.Register<HelicopterBehaviourF, Behaviour>("HelicopterBehaviourF");
  r.Register<HelicopterBehaviour, Behaviour>("HelicopterBehaviour");
  r.Register<RotateTurret, Behaviour>("RotateTurret");
  r.Register<ShootBullet, Behaviour>("ShootBullet");
  r.Register<ShootTracer, Behaviour>("ShootTracer");
  r.Register<TracerBulletCtrl, Behaviour>("TracerBulletCtrl");
  r.Register<AIDestroyedTurret, Behaviour>("AIDestroyedTurret");
  r.Register<ManageHealth, Behaviour>("ManageHealth");
  r.Register<RadarSystem, Behaviour>("RadarSystem");
  r.Register<WeaponController, Behaviour>("WeaponController");
  r.Register<FlightSystem, Behaviour>("FlightSystem");
  r.Register<AIController, Behaviour>("AIController");
  // The underscore belongs to the class name and is kept in the string.
  r.Register<SetFlyF16_Carrier, Behaviour>("SetFlyF16_Carrier");
}

}  // namespace sw::game
