// Registers the components of the weather, light and ambience.
#pragma once

namespace sw::game {
void RegisterAmbienceTypes();
}  // namespace sw::game
