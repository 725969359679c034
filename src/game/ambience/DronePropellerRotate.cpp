#include "game/ambience/DronePropellerRotate.h"

#include "engine/core/World.h"

namespace sw::game {

// The axis is the world forward direction read as a local one. For a propeller whose world
// rotation is a roll about world forward (as set up on the drones) that is its own forward
// axis, and spinning keeps it so.
void DronePropellerRotate::Update() {
  transform()->Rotate(transform()->forward(), kSpeed * Time::deltaTime(), Space::Self);
}

}  // namespace sw::game
