// Lets the renderer hide lens flares behind solid colliders: the line from the camera to the
// flare's source is ray cast in the physics world (triggers ignored).
#pragma once

namespace sw {

class World;

void InstallFlareOcclusion(World& world);

}  // namespace sw
