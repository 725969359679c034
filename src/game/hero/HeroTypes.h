// Registers the hero components.
#pragma once

namespace sw::game {
void RegisterHeroTypes();
}  // namespace sw::game
