#include "game/GameTypes.h"

#include "engine/core/World.h"

namespace sw::game {

void RegisterAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace sw::game
