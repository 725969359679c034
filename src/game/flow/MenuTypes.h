// Registers the menu components: start screen, main menu, dialogs, selection screen, settings.
#pragma once

namespace sw::game {
void RegisterMenuTypes();  // idempotent
}  // namespace sw::game
