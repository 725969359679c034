// Registers the components of the hostile vehicles, their weapons and the projectile movers.
#pragma once

namespace sw::game {
void RegisterHostilesTypes();
}  // namespace sw::game
