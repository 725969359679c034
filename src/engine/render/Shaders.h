// Every GLSL source the renderer draws with, and the one place programs are built. Each stage is
// compiled as: the version header (GlContext), the shared fog snippet where the stage asks for
// it, then its body.
#pragma once

#include <cstdint>

namespace sw::shaders {

enum class Program { Mesh, Sky, Sprite };

// Compiles and links one program; logs the driver's message and returns a program that draws
// nothing when a stage fails.
uint32_t Build(Program which);

}  // namespace sw::shaders
