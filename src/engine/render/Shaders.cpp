/*
 * Builds the renderer's GL programs from GLSL held as strings. Build picks a vertex and a fragment
 * stage, Link compiles and joins them, and Compile puts the common header and the stage's snippet
 * ahead of its body, so a body can use names such as fogFactor that it doesn't declare. A failure
 * is logged, not returned, and the caller still gets a program name. A GL context must be current,
 * and nothing is cached: each call makes a new program for the caller to keep.
 */
#include "engine/render/Shaders.h"

#include <epoxy/gl.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/render/GlContext.h"

namespace sw::shaders {

namespace {

// Fog as the fraction of a surface's own colour left at distance d: 1 when fog is off (mode 0),
// linear (1), exponential (2), exponential squared (3).
const char* kFog = R"(
uniform int uFogMode;
uniform vec3 uFogParams;  // start, end (linear), density (exponential)
float fogFactor(float d) {
  if (uFogMode == 0) return 1.0;
  if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
  if (uFogMode == 2) return exp(-uFogParams.z * d);
  float k = uFogParams.z * d;
  return exp(-k * k);
}
)";

// Per instance (one per drawn object): its model matrix and the matrix for its normals, so that
// objects sharing a mesh and a material go in one instanced draw.
const char* kInstance = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormalMatrix0;
layout(location = 8) in vec3 aNormalMatrix1;
layout(location = 9) in vec3 aNormalMatrix2;
mat4 instanceModel() { return mat4(aModel0, aModel1, aModel2, aModel3); }
mat3 instanceNormalMatrix() { return mat3(aNormalMatrix0, aNormalMatrix1, aNormalMatrix2); }
)";

// Passes the world position on, since the fragment stage works out point lights, shadow and fog in
// world space. The normal is left unnormalised because interpolation changes its length anyway.
// Tiling is applied before the fragment stage flips v: 0.1 tiled twice is 0.2 here and is sampled
// at 0.8.
const char* kMeshVS = R"(
uniform mat4 uViewProj;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vec4 w = instanceModel() * vec4(aPosition, 1.0);
  vWorld = w.xyz;
  vNormal = instanceNormalMatrix() * aNormal;
  vUV = aUV * uTiling;
  gl_Position = uViewProj * w;
}
)";

// Lighting is done on linear values and written back gamma-encoded.
const char* kMeshFS = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPos[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
// The sun's shadow map over the area around the camera: 0 off, else the filter's radius in
// texels (1: 3x3 taps, 2: 5x5), each tap a hardware 2x2 compare.
uniform int uShadowRadius;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;       // world -> shadow map [0, 1]^3
uniform float uShadowTexel;       // 1 / map size
uniform float uShadowNormalOffset;  // [m] about a texel: keeps surfaces off their own depth
layout(location = 0) out vec4 fragColor;

// The share of sunlight that reaches this point, 1 outside the map; the last tenth of the map
// fades towards 1 so that the shadows' reach ends softly.
float sunShadow(vec3 n, float nDotL) {
  if (uShadowRadius == 0 || nDotL <= 0.0) return 1.0;
  vec3 p = vWorld + n * uShadowNormalOffset * (1.5 - nDotL);
  vec3 c = (uShadowMatrix * vec4(p, 1.0)).xyz;
  vec2 e = min(c.xy, 1.0 - c.xy);
  float edge = clamp(min(e.x, e.y) * 10.0, 0.0, 1.0);
  if (edge <= 0.0 || c.z >= 1.0) return 1.0;
  float sum = 0.0;
  float taps = 0.0;
  for (int y = -2; y <= 2; ++y) {
    for (int x = -2; x <= 2; ++x) {
      if (abs(x) > uShadowRadius || abs(y) > uShadowRadius) continue;
      sum += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowTexel, c.z));
      taps += 1.0;
    }
  }
  return mix(1.0, sum / taps, edge);
}

void main() {
  vec4 tex = texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
  vec4 base = vec4(pow(tex.rgb, vec3(2.2)), tex.a) * uColor;
  vec3 c = base.rgb;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float nDotL = max(dot(n, uSunDir), 0.0);
    vec3 light = uAmbient + uSunColor * nDotL * sunShadow(n, nDotL);
    for (int i = 0; i < 8; ++i) {
      if (i >= uPointCount) break;
      vec3 d = uPointPos[i] - vWorld;
      float dist = length(d);
      float r = max(uPointRange[i], 1e-3);
      float k = clamp(1.0 - (dist * dist) / (r * r), 0.0, 1.0);
      light += uPointColor[i] * (k * k) * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    c *= light;
  }
  c += uEmission;
  if (uFogMode > 0) c = mix(uFogColor, c, fogFactor(distance(vWorld, uCameraPos)));
  fragColor = vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)), base.a);
}
)";

// Depth only, from the sun: the shadow casters.
const char* kShadowVS = R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (instanceModel() * vec4(aPosition, 1.0)); }
)";

// An empty main is enough: as it doesn't set gl_FragDepth, the rasteriser's own depth is what gets
// written.
const char* kShadowFS = R"(
void main() {}
)";

// A triangle covering the viewport; the view direction per pixel comes from the camera basis.
const char* kSkyVS = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDir = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kSkyFS = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform float uFogAmount;
layout(location = 0) out vec4 fragColor;
void main() {
  float h = normalize(vDir).y;
  vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, 0.55)) : mix(uHorizon, uGround, pow(-h, 0.35));
  c = mix(c, uFogColor, uFogAmount * (1.0 - smoothstep(0.0, 0.3, abs(h))));
  fragColor = vec4(pow(c, vec3(1.0 / 2.2)), 1.0);
}
)";

// Particles, flares and lines: coloured textured vertices, colours as authored (no lighting).
const char* kSpriteVS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUV;
out vec4 vColor;
out float vFog;
void main() {
  vUV = aUV;
  vColor = aColor;
  vFog = fogFactor(distance(aPosition, uCameraPos));
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// With uAdditive set, fog scales alpha and leaves rgb alone, so under a blend weighted by source
// alpha a distant sprite adds less light instead of adding fog colour. Otherwise rgb moves towards
// the fog and alpha stays: vFog = 0.25 gives three quarters fog colour.
const char* kSpriteFS = R"(
in vec2 vUV;
in vec4 vColor;
in float vFog;
uniform sampler2D uTexture;
uniform int uAdditive;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUV) * vColor;
  if (uAdditive != 0) c.a *= vFog;
  else c.rgb = mix(uFogColor, c.rgb, vFog);
  fragColor = c;
}
)";

// Both strings must be null-terminated, because Compile passes no lengths to GL.
struct Stage {
  const char* body;
  const char* prelude;  // a shared snippet the body uses, or ""
};

// Logs the driver's message when a compile or link did not succeed.
template <class GetIv, class GetLog>
void ReportFailure(GLuint object, GLenum status, GetIv getiv, GetLog getLog, const char* kind,
                   const char* what) {
  GLint ok = 0;
  getiv(object, status, &ok);
  if (ok) return;
  char log[2048];
  // GL cuts the message to fit and terminates it, so at most 2047 characters are logged.
  getLog(object, sizeof log, nullptr, log);
  Log::Error(std::string(kind) + what + ": " + log);
}

GLuint Compile(GLenum kind, Stage stage, const char* what) {
  // The order matters: the version directive must come before any other code, and GLSL needs the
  // snippet's functions declared before the body calls them.
  const char* sources[3] = {gl::ShaderHeader(), stage.prelude, stage.body};
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 3, sources, nullptr);
  glCompileShader(s);
  // The shader is returned even after a failure; linking then fails too, so one bad stage logs a
  // second message from Link.
  ReportFailure(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader ", what);
  return s;
}

GLuint Link(Stage vs, Stage fs, const char* what) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it along with the program, so the caller
  // has just one object to delete.
  glDeleteShader(v);
  glDeleteShader(f);
  ReportFailure(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "shader program ", what);
  return p;
}

}  // namespace

uint32_t Build(Program which) {
  switch (which) {
    case Program::Mesh:
      // The locations in kInstance must agree with the constants in Shaders.h: model column 2 is
      // at 3 + 2 = 5. Sampler uniforms start at 0 after linking, so uShadowMap has to be pointed
      // at kShadowMapUnit before drawing, as samplers of different types can't share a unit.
      return Link({kMeshVS, kInstance}, {kMeshFS, kFog}, "mesh");
    case Program::Sky:
      // Needs no vertex attributes: a draw of three vertices gives gl_VertexID 0, 1 and 2 the
      // corners (-1, -1), (3, -1) and (-1, 3), which enclose the whole viewport.
      return Link({kSkyVS, ""}, {kSkyFS, ""}, "sky");
    case Program::Sprite:
      // Fog belongs to the vertex stage here, so it is worked out per corner and interpolated, not
      // per pixel as for meshes.
      return Link({kSpriteVS, kFog}, {kSpriteFS, ""}, "sprite");
    case Program::ShadowDepth:
      return Link({kShadowVS, kInstance}, {kShadowFS, ""}, "shadow");
  }
  // Reached only by a value outside the enum; 0 is never the name of a real program.
  return 0;
}

}  // namespace sw::shaders
