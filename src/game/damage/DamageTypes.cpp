#include "game/damage/DamageTypes.h"

#include "engine/core/Component.h"
#include "game/enemies/EnemiesTypes.h"

namespace sw::game {

void RegisterDamageTypes() {
  RegisterEnemiesTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
}

}  // namespace sw::game
