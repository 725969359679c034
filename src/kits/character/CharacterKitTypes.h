#pragma once

namespace sw::kits {

// Registers the character kit's components; safe to call more than once.
void RegisterCharacterKitTypes();

}  // namespace sw::kits
