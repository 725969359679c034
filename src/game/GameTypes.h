// The one list of every component type the game knows: engine, kits and game.
#pragma once

namespace sw::game {
// Registers every component type and asset loader; safe to call more than once.
void RegisterAllTypes();
}  // namespace sw::game
