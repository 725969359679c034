// Registers the animation components.
#pragma once

namespace sw {
void RegisterAnimTypes();
}  // namespace sw
