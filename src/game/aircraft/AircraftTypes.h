// Registers the components of the player's jet, its weapons and health, and the take-off scripts.
#pragma once

namespace sw::game {
void RegisterAircraftTypes();
}  // namespace sw::game
