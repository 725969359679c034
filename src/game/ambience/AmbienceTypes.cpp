#include "game/ambience/AmbienceTypes.h"

#include "engine/core/Component.h"

namespace sw::game {

void RegisterAmbienceTypes() { [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get(); }

}  // namespace sw::game
