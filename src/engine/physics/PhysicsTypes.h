#pragma once

namespace sw {

// Registers Rigidbody and the colliders for scene files; safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace sw
