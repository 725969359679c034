/*
 * Picks the GL flavour at compile time, ES 3.0 for Android and Emscripten and 3.3 core elsewhere,
 * so the context attributes and both GLSL strings have to change together.
 */
#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>

namespace sw::gl {

void RequestContextAttributes() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

const char* ShaderVersion() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return "#version 300 es";
#else
  return "#version 330 core";
#endif
}

// GLSL wants #version ahead of all other code, so this goes in front of a shader's source, which
// must not carry its own. ES has no default precision for sampler2DShadow, hence the explicit one.
const char* ShaderHeader() {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  return "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
         "precision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

}  // namespace sw::gl
