/*
 * Gives the renderer a yes-or-no line test against the physics world; the details of the hit are
 * dropped.
 */
#include "engine/platform/FlareOcclusion.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace sw {

void InstallFlareOcclusion(World& world) {
  world.Get<Renderer>().SetOcclusionTest([](const Vector3& from, const Vector3& to) {
    RaycastHit hit;
    return Physics::Linecast(from, to, hit);
  });
}

}  // namespace sw
