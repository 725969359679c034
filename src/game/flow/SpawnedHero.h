// The hero spawned into the loaded level scene (SpawnPrefabs puts it here, as its currentPlayer):
// the level controller keeps it, the soldiers aim at it, the air missions put it away. Kept in
// the lowest folder that reads it so that those folders need not reach up to the hero's.
#pragma once

#include "engine/core/GameObject.h"

namespace sw::game {

inline Ref<GameObject> spawnedHero;

}  // namespace sw::game
