// Every GLSL source the renderer draws with, and the one place programs are built. Each stage is
// compiled as: the version header (GlContext), the shared snippet it uses (fog, or the
// per-instance attributes of meshes), then its body.
#pragma once

#include <cstdint>

namespace sw::shaders {

enum class Program { Mesh, Sky, Sprite, ShadowDepth };

// Vertex attribute locations of the mesh program: per vertex 0-2, per instance from here on
// (the model matrix's four columns, then the normal matrix's three).
constexpr int kInstanceModelLocation = 3;
constexpr int kInstanceNormalLocation = 7;
// Texture unit of the sun's shadow map in the mesh program (unit 0 is the surface's texture).
constexpr int kShadowMapUnit = 1;

// Compiles and links one program; logs the driver's message and returns a program that draws
// nothing when a stage fails.
uint32_t Build(Program which);

}  // namespace sw::shaders
