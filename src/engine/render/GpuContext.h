// Which GL context GPU copies of assets belong to. Textures and meshes keep the generation they
// were uploaded under: after the context is replaced (a new window, a test's fresh offscreen
// context) they upload again instead of using names that belong to a dead context.
#pragma once

#include <cstdint>

namespace sw::gpu {

// 0 while no context is current.
uint32_t generation();
// Called by whoever makes a new context current (window, offscreen context).
void ContextCreated();
// Called just before that context is destroyed.
void ContextDestroyed();

}  // namespace sw::gpu
