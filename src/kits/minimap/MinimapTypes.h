// Registers the minimap and its markers.
#pragma once

namespace sw::kits {
void RegisterMinimapTypes();
}  // namespace sw::kits
