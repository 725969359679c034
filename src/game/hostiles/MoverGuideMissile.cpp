/*
 * Runs the shared missile start, then replaces any preset target with "Player".
 */
#include "game/hostiles/MoverGuideMissile.h"

#include "engine/core/World.h"

namespace sw::game {

void MoverGuideMissile::Start() {
  MissileMover::Start();
  Target = world().Find("Player");
}

}  // namespace sw::game
