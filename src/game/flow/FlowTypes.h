// Registers the game-flow components (level controller, selection state, objectives, panels).
#pragma once

namespace sw::game {
void RegisterFlowTypes();
}  // namespace sw::game
