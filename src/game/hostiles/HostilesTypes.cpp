#include "game/hostiles/HostilesTypes.h"

#include "engine/core/Component.h"
#include "game/damage/DamageTypes.h"
#include "game/hostiles/RadarSystem.h"

namespace sw::game {

void RegisterHostilesTypes() {
  RegisterDamageTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<RadarSystem, Behaviour>("RadarSystem");
}

}  // namespace sw::game
