#include "game/hostiles/HostilesTypes.h"

#include "engine/core/Component.h"
#include "game/damage/DamageTypes.h"
#include "game/hostiles/AIController.h"
#include "game/hostiles/FlightSystem.h"
#include "game/hostiles/WeaponController.h"

namespace sw::game {

void RegisterHostilesTypes() {
  RegisterDamageTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
  r.Register<WeaponController, Behaviour>("WeaponController");
  r.Register<FlightSystem, Behaviour>("FlightSystem");
  r.Register<AIController, Behaviour>("AIController");
}

}  // namespace sw::game
