#include "game/aircraft/AircraftTypes.h"

#include "engine/core/Component.h"
#include "game/hostiles/HostilesTypes.h"

namespace sw::game {

void RegisterAircraftTypes() {
  RegisterHostilesTypes();
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
}

}  // namespace sw::game
