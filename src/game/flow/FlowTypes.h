// Registers the game-flow components: level controller, objectives, panels, the start screen,
// menus, dialogs, the selection screen and settings. Idempotent.
#pragma once

namespace sw::game {
void RegisterFlowTypes();
}  // namespace sw::game
