#pragma once

namespace sw::kits {

// Registers the touch-control kit's components; safe to call more than once.
void RegisterTouchTypes();

}  // namespace sw::kits
