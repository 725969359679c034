#include "game/hostiles/HostilesTypes.h"

#include "engine/core/Component.h"
#include "game/damage/DamageTypes.h"
#include "game/hostiles/HelicopterBehaviour.h"
#include "game/hostiles/HelicopterBehaviourF.h"
#include "game/hostiles/ShootGuideMissile.h"

namespace sw::game {

void RegisterHostilesTypes() {
  RegisterDamageTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
  r.Register<ShootGuideMissile, Behaviour>("ShootGuideMissile");
  r.Register<HelicopterBehaviourF, Behaviour>("HelicopterBehaviourF");
  r.Register<HelicopterBehaviour, Behaviour>("HelicopterBehaviour");
}

}  // namespace sw::game
