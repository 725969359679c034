// Hands the physics module's debug shapes (lines, wire spheres and boxes) to the renderer.
#pragma once

namespace sw {

class World;

void InstallPhysicsDebugLines(World& world);

}  // namespace sw
