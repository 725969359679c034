// Registers the ground enemies' components.
#pragma once

namespace sw::game {
void RegisterEnemiesTypes();
}  // namespace sw::game
