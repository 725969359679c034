#include "game/hostiles/HostilesTypes.h"

#include "engine/core/Component.h"
#include "game/damage/DamageTypes.h"

namespace sw::game {

void RegisterHostilesTypes() {
  RegisterDamageTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
}

}  // namespace sw::game
