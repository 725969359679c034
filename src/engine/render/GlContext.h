// Shared by everything that makes a GL context for the renderer (the window, the offscreen
// context): which context to ask for and which GLSL dialect the shaders are compiled as.
#pragma once

namespace sw::gl {

// Sets SDL's GL attributes: 3.3 core on desktop, ES 3.0 on phones; depth 24, RGBA8.
// Call after SDL's video is initialised and before the window is created.
void RequestContextAttributes();
// The one place the shader version is picked: "#version 330 core" on desktop,
// "#version 300 es" with default precisions on phones. The shaders keep to the subset both
// accept.
const char* ShaderHeader();
// The version line alone, for shaders written elsewhere (the GUI library's).
const char* ShaderVersion();

}  // namespace sw::gl
