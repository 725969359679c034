// Registers the components of the projectile damage, the hit points of vehicles and the death
// effects.
#pragma once

namespace sw::game {
void RegisterDamageTypes();
}  // namespace sw::game
