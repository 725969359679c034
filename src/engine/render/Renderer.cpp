/*
 * Draws the world with OpenGL, one camera at a time. Render calls RenderCamera, which fixes the
 * camera's pose, matrix and look in a View and hands it to the passes in turn. The passes share
 * the lists in Renderer::Gpu, so their order matters: ShadowPass sets the shadow values that
 * SetUpLighting uploads, GatherSurfaces fills the lists that lighting and the surface passes use,
 * and FlarePass appends to the sprite stream that ParticlePass restarts. GL objects belong to one
 * context generation, so AttachContext has to succeed before Render draws.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuContext.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shaders.h"

namespace sw {

namespace {

// The most point lights one draw uploads. The arrays in UploadPointLights have this size, and
// PickLights needs it to be no more than 64.
constexpr int kMaxPointLights = 8;

// The scene-wide look, from the scene's RenderSettings or the defaults when it has none.
struct SceneLook {
  Color ambientLight = look::kAmbient;
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor = look::kFog;
  // These stay 0 without RenderSettings, unlike that class's own defaults. That is enough, because
  // fog is false then and View::fogMode becomes 0.
  float fogDensity = 0, fogStartDistance = 0, fogEndDistance = 0;
  Color skyTopColor = look::kSkyTop;
  Color skyHorizonColor = look::kSkyHorizon;
  Color skyGroundColor = look::kSkyGround;
  SceneLook() = default;
  explicit SceneLook(const RenderSettings& s)
      : ambientLight(s.ambientLight),
        fog(s.fog),
        fogMode(s.fogMode),
        fogColor(s.fogColor),
        fogDensity(s.fogDensity),
        fogStartDistance(s.fogStartDistance),
        fogEndDistance(s.fogEndDistance),
        skyTopColor(s.skyTopColor),
        skyHorizonColor(s.skyHorizonColor),
        skyGroundColor(s.skyGroundColor) {}
};

// Materials that look the same draw together even when they are separate objects (copies made
// for tinting one renderer stay equal until tinted).
bool SameLook(const Material& a, const Material& b) {
  // The fields compared here must match the key in LookBefore. A field added to one side alone
  // would either merge draws that differ or give std::sort an inconsistent order.
  return &a == &b || (a.texture == b.texture && a.transparent == b.transparent &&
                      a.additive == b.additive && a.unlit == b.unlit && a.fog == b.fog &&
                      a.color == b.color && a.emission == b.emission && a.tiling == b.tiling);
}
// A total order that keeps equal looks next to each other.
bool LookBefore(const Material& a, const Material& b) {
  // Tuples compare from the left, so surfaces group by texture address first, then by flags, then
  // by colours. Addresses can differ from run to run; what counts is that equal looks end up
  // adjacent.
  auto key = [](const Material& m) {
    return std::make_tuple(m.texture.get(), m.transparent, m.additive, m.unlit, m.fog, m.color.r,
                           m.color.g, m.color.b, m.color.a, m.emission.r, m.emission.g,
                           m.emission.b, m.emission.a, m.tiling.x, m.tiling.y);
  };
  return key(a) < key(b);
}

struct PointLight {
  Vector3 position;
  Vector3 color;  // linear, times intensity
  // Above 0 for each light SetUpLighting collects, which lets PickLights divide by its square.
  float range;
  // Filled by SetUpLighting when there are more than 64 lights, with the squared distance to the
  // camera; otherwise it stays 0.
  float score;  // squared distance to the surface being lit
};

// Shared by sprites and debug lines. Create describes this layout to GL by byte offsets (position
// 0, uv 12, colour 20), so a change here has to be made there too.
struct SpriteVertex {
  float x, y, z;
  float u, v;
  uint8_t r, g, b, a;
};

uint8_t ToByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Approximates the sRGB curve with a power of 2.2, so 0.5 becomes about 0.22. Negative channels
// are cut to 0 because pow would return NaN for them; values above 1 stay above 1. Alpha is
// dropped.
Vector3 Linear(const Color& c) {
  return {std::pow(std::max(c.r, 0.0f), 2.2f), std::pow(std::max(c.g, 0.0f), 2.2f),
          std::pow(std::max(c.b, 0.0f), 2.2f)};
}

// A point p is on the inner side when dot(n, p) + d >= 0. With n of unit length, that sum is the
// distance to the plane.
struct Plane {
  Vector3 n;
  float d;
};

// Planes of a GL view-projection matrix, normals pointing inwards.
void FrustumPlanes(const Matrix4& m, std::array<Plane, 6>& out) {
  // glm indexes matrices by column, so the transpose is what gives access to rows. A clip-space
  // point is inside when -w <= x <= w, that is w + x >= 0 and w - x >= 0; hence row 3 plus or
  // minus each other row.
  const glm::mat4 t = glm::transpose(m);
  const Vector4 rows[4] = {t[0], t[1], t[2], t[3]};
  const Vector4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                             rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
  for (int i = 0; i < 6; ++i) {
    // Dividing by the normal's length turns the plane value into a true distance, which
    // SphereVisible compares with a radius.
    const float len = glm::length(Vector3(planes[i]));
    out[i] = {Vector3(planes[i]) / len, planes[i].w / len};
  }
}

bool SphereVisible(const std::array<Plane, 6>& planes, const Vector3& c, float r) {
  for (const Plane& p : planes)
    if (glm::dot(p.n, c) + p.d < -r) return false;
  return true;
}

}  // namespace

// Built on RenderCamera's stack. It refers to the camera rather than copying it, so it must not
// outlive that call.
struct Renderer::View {
  Camera& cam;
  SceneLook look;
  Vector3 position, forward, right, up;
  Matrix4 viewProj;
  int fogMode;  // 0: none, else FogMode + 1, as the shaders take it
  // Start distance, end distance and density, in that order.
  Vector3 fogParams;
  // For the sky and mesh programs. DrawSprites sends the unconverted v.look.fogColor instead.
  Vector3 fogLinear;
};

// The GL objects of one context together with the working lists of a frame. The lists are cleared
// rather than freed, so their capacity carries over from frame to frame.
struct Renderer::Gpu {
  // Create fills this with one positional list. The members are all GLint, so a member added or
  // moved here without the same change there still compiles but sets the wrong uniforms.
  struct MeshUniforms {
    GLint viewProj, tiling, color, emission, texture, unlit, ambient, sunDir, sunColor, pointCount,
        pointPos, pointColor, pointRange, cameraPos, fogMode, fogParams, fogColor, shadowRadius,
        shadowMap, shadowMatrix, shadowTexel, shadowNormalOffset;
  } mu{};
  GLint shadowViewProj = -1;
  struct SkyUniforms {
    GLint forward, right, up, top, horizon, ground, fogColor, fogAmount;
  } ku{};
  struct SpriteUniforms {
    GLint viewProj, cameraPos, fogMode, fogParams, texture, additive, fogColor;
  } su{};

  // Borrows the material and mesh from a MeshRenderer, so an item is good only for the camera pass
  // that collected it.
  struct DrawItem {
    const Material* material;
    const Mesh* mesh;
    Matrix4 model;
    Vector3 center;
    float distance;  // squared, from the camera
    // True for a negative determinant, such as scale (-1, 1, 1). That reverses the winding of the
    // triangles, and DrawSurfaces switches the front face to match.
    bool mirrored;
    // Bit i stands for points[i], so points must keep its order after PickLights has run. Stays 0
    // while the lights all fit in one draw.
    uint64_t lights;  // with more point lights than a surface takes: the ones it takes, by bit
  };
  // firstQuad counts from the start of the whole sprites list, which ParticlePass and FlarePass
  // share.
  struct SpriteBatch {
    int firstQuad, quads;
    GLuint texture;
    bool additive;
  };

  // The context generation the handles below were made in. hasContext and Destroy compare it with
  // the current one.
  uint32_t generation = 0;
  GLuint meshProgram = 0, skyProgram = 0, spriteProgram = 0, shadowProgram = 0;
  // The sun's shadow map, made at the size the quality asks for.
  GLuint shadowFbo = 0, shadowMap = 0;
  int shadowSize = 0;
  int shadowRadius = 0;  // this camera's filter radius; 0: no shadows this frame
  // Takes a world position to shadow map coordinates, with x, y and depth in 0 to 1.
  Matrix4 shadowMatrix{1};
  float shadowTexelMetres = 0;
  std::vector<DrawItem> casters;
  // Has no attributes. A core profile context refuses to draw without a bound vertex array, even
  // when the shader needs no vertex data, as with the sky triangle.
  GLuint emptyVao = 0;
  GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
  // The allocated size of each buffer, not the part in use.
  size_t spriteVboBytes = 0, spriteQuadCapacity = 0;
  GLuint lineVao = 0, lineVbo = 0;
  size_t lineVboBytes = 0;
  // Per-instance data of the surfaces being drawn, in draw order (see kInstance in Shaders).
  struct Instance {
    float model[16];
    float normalMatrix[9];
  };
  GLuint instanceVbo = 0;
  size_t instanceVboBytes = 0;
  std::vector<Instance> instances;

  std::shared_ptr<Texture> white, soft, circle;
  Material defaultMaterial;
  std::vector<DrawItem> opaque, blended;
  std::vector<PointLight> points;
  std::vector<PointLight> picked;  // the lights of the surfaces being drawn
  std::vector<SpriteVertex> sprites;
  std::vector<SpriteBatch> batches;
  // Two vertices per line. DrawLine fills it, each camera draws it, and Render empties it after
  // the last one.
  std::vector<SpriteVertex> lines;
  std::vector<std::pair<float, ParticleSystem*>> systemOrder;
  // More point lights than a surface takes: each picks its nearest (SetUpLighting) and only
  // surfaces that picked the same ones share a draw.
  bool pickLightsPerItem = false;
  void PickLights(std::vector<DrawItem>& items);
  // Opaque surfaces: by look, mesh, lights and facing (so that runs that can share a draw are
  // long), then near to far.
  static bool OpaqueBefore(const DrawItem& a, const DrawItem& b) {
    // Each key counts only when the ones before it tie. Distance comes last: within a run, near
    // surfaces draw first, so the depth test can discard what they hide.
    if (!SameLook(*a.material, *b.material)) return LookBefore(*a.material, *b.material);
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.lights != b.lights) return a.lights < b.lights;
    // Unmirrored items come first, so the front face changes at most once within a group of equal
    // look, mesh and lights.
    if (a.mirrored != b.mirrored) return b.mirrored;
    return a.distance < b.distance;
  }

  void Create();
  void Destroy();
  void Upload(const Mesh& m);
  void EnsureQuadCapacity(size_t quads);
  void UploadInstances();
  // The renderers inside planes on a layer of mask, opaque ones into opaque and (if given)
  // transparent ones into blended, with their squared distance from eye.
  void Collect(ComponentList<MeshRenderer>& meshes, const std::array<Plane, 6>& planes,
               uint32_t mask, const Vector3& eye, std::vector<DrawItem>& opaque,
               std::vector<DrawItem>* blended);
  void EnsureShadowMap(int size);
  // Points the bound mesh's per-instance attributes at instances[first] on.
  void PointInstances(size_t first);
  void DrawSurfaces(const std::vector<DrawItem>& items, bool blendedPass, int fogMode,
                    RenderStats& stats);
  void Quad(const Vector3& c, const Vector3& right, const Vector3& up, const Color& col);
  void DrawSprites(const View& v, size_t firstQuad, size_t firstBatch, bool screenSpace,
                   RenderStats& stats);
};

// Expects a current context, which AttachContext checks beforehand.
void Renderer::Gpu::Create() {
  generation = gpu::generation();
  meshProgram = shaders::Build(shaders::Program::Mesh);
  skyProgram = shaders::Build(shaders::Program::Sky);
  spriteProgram = shaders::Build(shaders::Program::Sprite);
  shadowProgram = shaders::Build(shaders::Program::ShadowDepth);
  // GL returns -1 for a name the program does not use and ignores writes to location -1, so a
  // misspelt name here fails silently.
  auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  GLuint p = meshProgram;
  mu = {loc(p, "uViewProj"),          loc(p, "uTiling"),       loc(p, "uColor"),
        loc(p, "uEmission"),          loc(p, "uTexture"),      loc(p, "uUnlit"),
        loc(p, "uAmbient"),           loc(p, "uSunDir"),       loc(p, "uSunColor"),
        loc(p, "uPointCount"),        loc(p, "uPointPos"),     loc(p, "uPointColor"),
        loc(p, "uPointRange"),        loc(p, "uCameraPos"),    loc(p, "uFogMode"),
        loc(p, "uFogParams"),         loc(p, "uFogColor"),     loc(p, "uShadowRadius"),
        loc(p, "uShadowMap"),         loc(p, "uShadowMatrix"), loc(p, "uShadowTexel"),
        loc(p, "uShadowNormalOffset")};
  shadowViewProj = loc(shadowProgram, "uViewProj");
  p = skyProgram;
  ku = {loc(p, "uForward"), loc(p, "uRight"),  loc(p, "uUp"),       loc(p, "uTop"),
        loc(p, "uHorizon"), loc(p, "uGround"), loc(p, "uFogColor"), loc(p, "uFogAmount")};
  p = spriteProgram;
  su = {loc(p, "uViewProj"), loc(p, "uCameraPos"), loc(p, "uFogMode"), loc(p, "uFogParams"),
        loc(p, "uTexture"),  loc(p, "uAdditive"),  loc(p, "uFogColor")};
  // glUniform writes to the program in use, hence the switches. Sampler units are stored in the
  // program, so setting them once holds for later draws.
  glUseProgram(meshProgram);
  glUniform1i(mu.texture, 0);
  glUniform1i(mu.shadowMap, shaders::kShadowMapUnit);
  glUniform1i(mu.shadowRadius, 0);
  glUseProgram(spriteProgram);
  glUniform1i(su.texture, 0);
  glUseProgram(0);

  glGenVertexArrays(1, &emptyVao);

  glGenVertexArrays(1, &spriteVao);
  glGenBuffers(1, &spriteVbo);
  glGenBuffers(1, &spriteIbo);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  // The index buffer binding is recorded in the vertex array, so DrawSprites gets the indices by
  // binding spriteVao alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
  glBindVertexArray(0);
  // Zero makes EnsureQuadCapacity build the index buffer instead of returning early. The vertex
  // storage is allocated by the first DrawSprites.
  spriteQuadCapacity = 0;
  spriteVboBytes = 0;
  EnsureQuadCapacity(4096);

  glGenVertexArrays(1, &lineVao);
  glGenBuffers(1, &lineVbo);
  glBindVertexArray(lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo);
  // The same layout as the sprites, because DebugLinePass draws with the sprite program.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
  glBindVertexArray(0);
  lineVboBytes = 0;
  glGenBuffers(1, &instanceVbo);
  instanceVboBytes = 0;

  // Fallbacks for what has no texture of its own: white for surfaces, soft for particles. Flares
  // use soft and circle, and debug lines use white.
  white = Texture::Generate("white");
  soft = Texture::Generate("soft_particle");
  circle = Texture::Generate("circle");
  opaque.reserve(1024);
  instances.reserve(1024);
  blended.reserve(256);
  points.reserve(64);
  picked.reserve(kMaxPointLights);
  sprites.reserve(4096 * 4);
  batches.reserve(64);
  systemOrder.reserve(64);
}

// Replaces the buffer's contents. The instances must be in the same order as the draw items,
// because callers pass an item's index to PointInstances.
void Renderer::Gpu::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const size_t bytes = instances.size() * sizeof(Instance);
  // Fresh storage each time (the shadow pass and the camera's passes each upload theirs), so
  // that a draw still reading the last upload never stalls this one.
  if (bytes > instanceVboBytes) instanceVboBytes = std::max(bytes, instanceVboBytes * 2);
  // Allocates the grown size, not just what is needed now. If 1000 instances of 100 bytes filled
  // the buffer and 1200 come, it goes from 100000 to 200000 bytes.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceVboBytes), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances.data());
}

// Makes instance 0 of the next draw read instances[first]. The pointers are stored in the bound
// vertex array, so the mesh's array must be bound first and this must be repeated for each draw.
// For first = 3 the base is byte 300, and the normal matrix starts at 300 + 64 = 364.
void Renderer::Gpu::PointInstances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const GLsizei stride = sizeof(Instance);
  const size_t base = first * sizeof(Instance);
  // A matrix attribute occupies one location per column: four for the model matrix, three for the
  // normal matrix.
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(
        shaders::kInstanceModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(Instance, model) + sizeof(float) * 4 * c));
  for (int c = 0; c < 3; ++c)
    glVertexAttribPointer(
        shaders::kInstanceNormalLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(Instance, normalMatrix) + sizeof(float) * 3 * c));
}

void Renderer::Gpu::EnsureQuadCapacity(size_t quads) {
  if (quads <= spriteQuadCapacity) return;
  // At least doubles, so a slowly growing effect does not rebuild the indices each frame. The
  // capacity never shrinks.
  size_t cap = std::max<size_t>(spriteQuadCapacity * 2, quads);
  std::vector<uint32_t> idx(cap * 6);
  for (size_t q = 0; q < cap; ++q) {
    const uint32_t b = uint32_t(q * 4);
    // Two triangles that share the diagonal from corner 0 to corner 2, in the corner order Quad
    // writes. Quad 2 owns vertices 8 to 11 and gets 8, 9, 10, 8, 10, 11.
    const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::memcpy(&idx[q * 6], quad, sizeof quad);
  }
  // The vertex array comes first: binding the index buffer while another one is bound would
  // replace that array's indices.
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  spriteQuadCapacity = cap;
}

void Renderer::Gpu::Destroy() {
  // Handles are plain numbers that mean something only in their own context. Deleting them in a
  // newer one could hit its objects that have the same numbers.
  if (generation != gpu::generation()) return;  // the context is already gone
  glDeleteProgram(meshProgram);
  glDeleteProgram(skyProgram);
  glDeleteProgram(spriteProgram);
  glDeleteProgram(shadowProgram);
  // The shadow map exists only once EnsureShadowMap has run, unlike the objects Create makes.
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowMap) glDeleteTextures(1, &shadowMap);
  GLuint vaos[3] = {emptyVao, spriteVao, lineVao};
  glDeleteVertexArrays(3, vaos);
  GLuint buffers[4] = {spriteVbo, spriteIbo, lineVbo, instanceVbo};
  glDeleteBuffers(4, buffers);
}

void Renderer::Gpu::Upload(const Mesh& m) {
  Mesh::Gpu& g = m.gpu;
  // Uploads once per context. Later changes to the vertices or indices are not sent while the
  // vertex array and generation recorded here stay the same.
  if (g.vao && g.generation == generation) return;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)),
               m.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  // Per-instance attributes: where they start in the instance buffer is set for each draw.
  for (int i = 0; i < 7; ++i) {
    // Covers the four model columns and three normal columns in one loop, so the normal locations
    // have to follow directly after the model's.
    glEnableVertexAttribArray(shaders::kInstanceModelLocation + i);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(shaders::kInstanceModelLocation + i, 1);
  }
  glBindVertexArray(0);
  g.generation = generation;
}

// ---------------------------------------------------------------------------------------------

Renderer::Renderer(World& world) : world_(world) {
  // Flashes, missiles and blasts light up and go out all through a fight: their lights come
  // and go without the list growing mid-frame.
  lights_.Reserve(64);
}

Renderer::~Renderer() {
  // Gpu declares no destructor that frees GL objects, so they have to be deleted explicitly before
  // gpu_ goes.
  DetachContext();
}

void Renderer::AttachContext() {
  // Calling again in the same context does nothing.
  if (gpu_ && gpu_->generation == gpu::generation()) return;
  if (gpu::generation() == 0) {
    Log::Error("Renderer::AttachContext: no GL context is current");
    return;
  }
  // Any former Gpu is dropped without Destroy, since its handles belong to a context of another
  // generation.
  gpu_ = std::make_unique<Gpu>();
  gpu_->Create();
  framesDrawn_ = 0;
}

void Renderer::DetachContext() {
  if (!gpu_) return;
  gpu_->Destroy();
  gpu_.reset();
}

bool Renderer::hasContext() const {
  return gpu_ && gpu_->generation == gpu::generation();
}

void Renderer::Update(float dt) {
  // The living particles of every system are subtracted before any system simulates. Each then
  // adjusts room for the next: with 100 left, one that frees 20 and emits 50 passes on 70. Systems
  // early in the list therefore get the first claim.
  int room = kParticleBudget;
  for (ParticleSystem* p : particles_) room -= p->particleCount();
  for (ParticleSystem* p : particles_) p->Simulate(dt, room);
}

void Renderer::DrawLine(const Vector3& from, const Vector3& to, const Color& color) {
  // Without a context nothing would draw or clear the list, so the line is dropped instead of
  // piling up.
  if (!hasContext()) return;
  const SpriteVertex a{from.x,          from.y,          from.z,          0.5f,           0.5f,
                       ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  SpriteVertex b = a;
  b.x = to.x;
  b.y = to.y;
  b.z = to.z;
  gpu_->lines.push_back(a);
  gpu_->lines.push_back(b);
}

namespace {
// CPU time of the calling thread, so time spent blocked or asleep does not count. Only differences
// between two readings are useful.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}
}  // namespace

float Renderer::FinishFrame() const {
  if (!hasContext()) return 0;
  const auto start = std::chrono::steady_clock::now();
  // Blocks until the GPU has completed the commands issued so far. The result is the time spent
  // waiting here, not the GPU's total time for the frame.
  glFinish();
  return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::Render() {
  // Reset before the context check, so a renderer without a context reports zeros rather than the
  // last frame's numbers.
  stats_ = {};
  if (!hasContext()) return;
  const double cpuStart = ThreadCpuMs();
  // Runs before the cameras, so that each of them shows the lines it queues.
  if (debugSource_) debugSource_(*this);
  // Cameras draw in depth order, creation order among equals.
  cameras_.StableSort([](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  glBindVertexArray(0);
  for (Camera* cam : cameras_)
    if (cam->isActiveAndEnabled()) RenderCamera(*cam);
  if (stats_.cameras == 0) {
    // Nothing looks at the world (menus drawn by the GUI pass only): a clean black frame.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, Screen::width(), Screen::height());
    // glClear obeys both the depth mask and the scissor box; with the mask off, the depth buffer
    // would keep its old contents.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  gpu_->lines.clear();
  ++framesDrawn_;
  stats_.buildMs = float(ThreadCpuMs() - cpuStart);
}

void Renderer::RenderCamera(Camera& cam) {
  ++stats_.cameras;
  const Transform* ct = cam.transform();
  const SceneLook look = settings() ? SceneLook(*settings()) : SceneLook();
  // The matrix product applies the view first, then the projection. The fog mode is shifted by one
  // to leave 0 for none, so FogMode::Exponential, which is 1, becomes 2.
  const View v{cam,
               look,
               ct->position(),
               ct->forward(),
               ct->right(),
               ct->up(),
               cam.projectionMatrix() * cam.viewMatrix(),
               look.fog ? int(look.fogMode) + 1 : 0,
               {look.fogStartDistance, look.fogEndDistance, look.fogDensity},
               Linear(look.fogColor)};

  // Goes before the viewport and scissor are set, because it changes both for its own target and
  // does not put them back.
  ShadowPass(v);
  const PixelRect pr = cam.pixelRect();
  glViewport(pr.x, pr.y, pr.width, pr.height);
  // glClear ignores the viewport. The scissor box is what stops a camera with a partial rectangle
  // from wiping the others' pixels.
  glEnable(GL_SCISSOR_TEST);
  glScissor(pr.x, pr.y, pr.width, pr.height);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ClearPass(v);
  GatherSurfaces(v);
  // Needs the gathered lists, since PickLights writes each item's lights into them. It also leaves
  // the mesh program in use, which the next two passes rely on.
  SetUpLighting(v);
  OpaquePass(v);
  TransparentPass(v);
  ParticlePass(v);
  FlarePass(v);
  DebugLinePass(v);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// ShadowPass and SetUpLighting both ask here, so the shadows and the sunlight come from the same
// light. The first match in list order wins, whatever its intensity.
const Light* Renderer::Sun() {
  for (const Light* l : lights_)
    if (l->isActiveAndEnabled() && l->lightType == LightType::Directional) return l;
  return nullptr;
}

void Renderer::Gpu::EnsureShadowMap(int size) {
  // The map is reallocated only when the quality asks for another size; the texture and
  // framebuffer names are kept.
  if (shadowMap && shadowSize == size) return;
  if (!shadowMap) {
    glGenTextures(1, &shadowMap);
    glGenFramebuffers(1, &shadowFbo);
  }
  glBindTexture(GL_TEXTURE_2D, shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth gives each tap a 2x2 blend of lit and shadowed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes where the surface is no farther from the sun than the stored depth, which
  // means it is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  // The caller may be drawing into a framebuffer other than 0, so the current one is remembered
  // and bound again.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour output and reading are turned off. This is stored in
  // the framebuffer and needs setting only here.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("shadow map framebuffer is incomplete; shadows are off");
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  shadowSize = size;
}

// The sun's view of a square around the camera (more of it ahead than behind), drawn into the
// shadow map. The square moves in whole texels so that shadow edges do not crawl as the
// camera moves.
void Renderer::ShadowPass(const View& v) {
  Gpu& g = *gpu_;
  // Cleared before the early return; otherwise SetUpLighting would go on using the shadow map of
  // an earlier camera or frame.
  g.shadowRadius = 0;
  const Light* sun = Sun();
  if (shadowQuality_ == ShadowQuality::Off || !sun || sun->intensity <= 0) return;
  const bool high = shadowQuality_ == ShadowQuality::High;
  const int size = high ? 2048 : 1024;
  const float halfSide = high ? 35.0f : 25.0f;  // [m]
  const float behind = 120.0f;                  // [m] casters up to this far towards the sun
  g.EnsureShadowMap(size);

  const Vector3 dir = glm::normalize(sun->transform()->forward());  // where the light goes
  // lookAt fails when up is parallel to the view direction. Within about 8 degrees of vertical, as
  // with a sun straight overhead, z serves as up instead.
  const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // Rotation only, taken from the origin. The camera's position enters through the projection
  // bounds, which keeps the texel grid fixed in the world while the square moves over it.
  const Matrix4 rotation = glm::lookAt(Vector3(0), dir, up);
  // Moves the centre half of halfSide ahead. At high quality that is 17.5 m, so with the view at
  // right angles to the light the square reaches 52.5 m ahead and 17.5 m behind.
  const Vector3 focus = v.position + v.forward * (halfSide * 0.5f);
  Vector3 c = Vector3(rotation * Vector4(focus, 1));
  // The width of one texel in metres: 70 / 2048, about 0.034, at high quality and 50 / 1024, about
  // 0.049, otherwise.
  const float texel = 2 * halfSide / float(size);
  // Snaps down to a whole texel. With a texel of 0.0488, x = 10.02 is 205.2 texels and becomes
  // 205, or about 10.01. floor also steps evenly across zero, where truncation would not.
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Looking down -z: the focus lies at depth -c.z.
  const Matrix4 projection = glm::ortho(c.x - halfSide, c.x + halfSide, c.y - halfSide,
                                        c.y + halfSide, -c.z - halfSide - behind, -c.z + halfSide);
  const Matrix4 lightViewProj = projection * rotation;
  // Maps clip coordinates from -1..1 to 0..1: the scale applies first, then the shift, so -1
  // becomes 0 and 1 becomes 1.
  const Matrix4 toTexture =
      glm::translate(Matrix4(1), Vector3(0.5f)) * glm::scale(Matrix4(1), Vector3(0.5f));
  g.shadowMatrix = toTexture * lightViewProj;
  g.shadowTexelMetres = texel;
  g.shadowRadius = high ? 2 : 1;

  std::array<Plane, 6> planes;
  // Culls against the light's box instead of the camera's frustum, because an object out of view
  // can still throw its shadow into view.
  FrustumPlanes(lightViewProj, planes);
  g.casters.clear();
  // The null list leaves out transparent surfaces, so they cast no shadow.
  g.Collect(meshes_, planes, uint32_t(v.cam.cullingMask), focus, g.casters, nullptr);
  // Depth does not depend on the material here, so sorting by mesh alone gives the longest runs.
  std::sort(g.casters.begin(), g.casters.end(),
            [](const Gpu::DrawItem& a, const Gpu::DrawItem& b) { return a.mesh < b.mesh; });

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
  // A scissor box left by the previous camera would limit the clear and the drawing to part of the
  // map.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both faces cast: open meshes (planes, quads) too. The slope-scaled offset keeps lit
  // surfaces off their own depth; the receivers' normal offset does the rest.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(g.shadowProgram);
  glUniformMatrix4fv(g.shadowViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));

  g.instances.clear();
  for (const Gpu::DrawItem& it : g.casters) {
    Gpu::Instance& in = g.instances.emplace_back();
    std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
  }
  g.UploadInstances();
  // Each run of one mesh becomes one instanced draw: casters A, A, B give a draw of two from index
  // 0 and a draw of one from index 2.
  for (size_t first = 0; first < g.casters.size();) {
    const Mesh* mesh = g.casters[first].mesh;
    size_t end = first + 1;
    while (end < g.casters.size() && g.casters[end].mesh == mesh) ++end;
    g.Upload(*mesh);
    glBindVertexArray(mesh->gpu.vao);
    g.PointInstances(first);
    const GLsizei count = GLsizei(end - first);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                            count);
    ++stats_.drawCalls;
    ++stats_.shadowDrawCalls;
    // Shadow triangles count in the total as well as in their own figure.
    stats_.triangles += count * int(mesh->indices.size() / 3);
    stats_.shadowTriangles += count * int(mesh->indices.size() / 3);
    first = end;
  }
  // Left on, the offset would also shift the depth of the camera's own surfaces.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void Renderer::ClearPass(const View& v) {
  Gpu& g = *gpu_;
  const Camera& cam = v.cam;
  switch (cam.clearFlags) {
    case CameraClear::Skybox: {
      // Colour needs no clear because the sky covers each pixel of the rectangle. With the depth
      // test off GL writes no depth either, so the cleared depth stays at the far end.
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glDisable(GL_CULL_FACE);
      glUseProgram(g.skyProgram);
      // Half the view's height at distance 1: about 0.577 for a field of view of 60 degrees. Times
      // the aspect it gives half the width, so the scaled right and up vectors span the view.
      const float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
      glUniform3fv(g.ku.forward, 1, glm::value_ptr(v.forward));
      glUniform3fv(g.ku.right, 1, glm::value_ptr(v.right * tanHalf * cam.aspect()));
      glUniform3fv(g.ku.up, 1, glm::value_ptr(v.up * tanHalf));
      glUniform3fv(g.ku.top, 1, glm::value_ptr(Linear(v.look.skyTopColor)));
      glUniform3fv(g.ku.horizon, 1, glm::value_ptr(Linear(v.look.skyHorizonColor)));
      glUniform3fv(g.ku.ground, 1, glm::value_ptr(Linear(v.look.skyGroundColor)));
      glUniform3fv(g.ku.fogColor, 1, glm::value_ptr(v.fogLinear));
      glUniform1f(g.ku.fogAmount, v.look.fog ? 0.85f : 0.0f);
      glBindVertexArray(g.emptyVao);
      // One triangle without vertex data; the vertex shader has to produce the positions itself.
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats_.drawCalls;
      break;
    }
    case CameraClear::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b,
                   cam.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours of earlier cameras but forgets their depth, so this camera draws on top of
    // them.
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the depth too, so nearer surfaces of earlier cameras still hide this one's.
    case CameraClear::Nothing:
      break;
  }
}

// What this camera sees: opaque surfaces sorted by material then mesh (fewest state changes),
// transparent ones back to front.
void Renderer::Gpu::Collect(ComponentList<MeshRenderer>& meshes, const std::array<Plane, 6>& planes,
                            uint32_t mask, const Vector3& eye, std::vector<DrawItem>& opaqueOut,
                            std::vector<DrawItem>* blendedOut) {
  for (MeshRenderer* mr : meshes) {
    const Mesh* mesh = mr->mesh.get();
    if (!mesh || mesh->indices.empty()) continue;
    const GameObject* go = mr->gameObject();
    if (!go->activeInHierarchy() || !mr->enabled()) continue;
    // The & 31 keeps the shift within the 32 bits of the mask, so layer 33 tests the same bit as
    // layer 1.
    if (!(mask & (1u << (go->layer() & 31)))) continue;
    const Material* mat = mr->material ? mr->material.get() : &defaultMaterial;
    if (mat->transparent && !blendedOut) continue;
    const Matrix4 model = mr->transform()->localToWorldMatrix();
    const Vector3 center = Vector3(model * Vector4(mesh->boundsCenter, 1));
    // The columns' lengths are the scale along each axis. Taking the largest keeps the sphere
    // around a stretched mesh: radius 2 under scale (1, 3, 1) becomes 6.
    const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                  glm::length(Vector3(model[2]))});
    if (!SphereVisible(planes, center, mesh->boundsRadius * scale)) continue;
    const Vector3 d = center - eye;
    DrawItem item{mat, mesh, model, center, glm::dot(d, d), glm::determinant(Matrix4(model)) < 0,
                  0};
    (mat->transparent ? *blendedOut : opaqueOut).push_back(item);
  }
}

void Renderer::GatherSurfaces(const View& v) {
  Gpu& g = *gpu_;
  std::array<Plane, 6> planes;
  FrustumPlanes(v.viewProj, planes);
  g.opaque.clear();
  g.blended.clear();
  g.Collect(meshes_, planes, uint32_t(v.cam.cullingMask), v.position, g.opaque, &g.blended);
  std::sort(g.opaque.begin(), g.opaque.end(), Gpu::OpaqueBefore);
  // Far to near by bounds centre, because blending depends on what is already behind a surface.
  std::sort(g.blended.begin(), g.blended.end(),
            [](const Gpu::DrawItem& a, const Gpu::DrawItem& b) { return a.distance > b.distance; });
}

namespace {

// Hands the first n point lights to the mesh program.
void UploadPointLights(const std::vector<PointLight>& points, size_t n, GLint countLoc,
                       GLint posLoc, GLint colorLoc, GLint rangeLoc) {
  // n must not exceed kMaxPointLights, or the copies below run past these arrays. SetUpLighting
  // uploads the full list only when it fits, and DrawSurfaces passes the lights PickLights chose.
  std::array<float, kMaxPointLights * 3> pos{}, col{};
  std::array<float, kMaxPointLights> range{};
  for (size_t i = 0; i < n; ++i) {
    std::memcpy(&pos[i * 3], &points[i].position, sizeof(float) * 3);
    std::memcpy(&col[i * 3], &points[i].color, sizeof(float) * 3);
    range[i] = points[i].range;
  }
  // Set even for zero lights, since the uniform would otherwise keep the count of an earlier draw.
  glUniform1i(countLoc, int(n));
  if (n == 0) return;
  glUniform3fv(posLoc, GLsizei(n), pos.data());
  glUniform3fv(colorLoc, GLsizei(n), col.data());
  glUniform1fv(rangeLoc, GLsizei(n), range.data());
}

}  // namespace

// The sun (the first enabled directional light), point lights and the per-camera uniforms of
// the mesh program, shared by the opaque and transparent passes.
void Renderer::SetUpLighting(const View& v) {
  Gpu& g = *gpu_;
  const Light* sun = Sun();
  g.points.clear();
  for (const Light* l : lights_) {
    if (!l->isActiveAndEnabled()) continue;
    // Any type other than directional is lit as a point light. A range of 0 is left out because
    // PickLights divides by it.
    if (l->lightType != LightType::Directional && l->range > 0 && l->intensity > 0) {
      g.points.push_back(
          {l->transform()->position(), Linear(l->color) * l->intensity, l->range, 0});
    }
  }
  g.pickLightsPerItem = g.points.size() > size_t(kMaxPointLights);
  if (g.pickLightsPerItem) {
    // A surface's choice is a bit set: of so many lights, the 64 nearest the camera count.
    if (g.points.size() > 64) {
      for (PointLight& p : g.points) {
        const Vector3 d = p.position - v.position;
        p.score = glm::dot(d, d);
      }
      // Only the front 64 need ordering; the rest are in no particular order and get cut off.
      std::partial_sort(g.points.begin(), g.points.begin() + 64, g.points.end(),
                        [](const PointLight& a, const PointLight& b) { return a.score < b.score; });
      g.points.resize(64);
    }
    g.PickLights(g.opaque);
    g.PickLights(g.blended);
    // Sorted again because lights is a sort key and was 0 for each item in GatherSurfaces. The
    // transparent list stays in distance order.
    std::sort(g.opaque.begin(), g.opaque.end(), Gpu::OpaqueBefore);
  }

  glUseProgram(g.meshProgram);
  glUniformMatrix4fv(g.mu.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniform3fv(g.mu.cameraPos, 1, glm::value_ptr(v.position));
  glUniform3fv(g.mu.ambient, 1, glm::value_ptr(Linear(v.look.ambientLight)));
  // Points towards the sun, the reverse of the way its light travels. Without a sun, the vector
  // stays a valid unit length and the black colour removes its effect.
  const Vector3 sunDir = sun ? -sun->transform()->forward() : Vector3(0, 1, 0);
  const Vector3 sunColor = sun ? Linear(sun->color) * sun->intensity : Vector3(0);
  glUniform3fv(g.mu.sunDir, 1, glm::value_ptr(sunDir));
  glUniform3fv(g.mu.sunColor, 1, glm::value_ptr(sunColor));
  glUniform3fv(g.mu.fogParams, 1, glm::value_ptr(v.fogParams));
  glUniform3fv(g.mu.fogColor, 1, glm::value_ptr(v.fogLinear));
  // Uploaded even when 0, so that a value from an earlier camera does not linger in the program.
  glUniform1i(g.mu.shadowRadius, g.shadowRadius);
  if (g.shadowRadius > 0) {
    glUniformMatrix4fv(g.mu.shadowMatrix, 1, GL_FALSE, glm::value_ptr(g.shadowMatrix));
    glUniform1f(g.mu.shadowTexel, 1.0f / float(g.shadowSize));
    // One and a half texels in metres, about 5 cm at high quality.
    glUniform1f(g.mu.shadowNormalOffset, g.shadowTexelMetres * 1.5f);
    glActiveTexture(GL_TEXTURE0 + shaders::kShadowMapUnit);
    glBindTexture(GL_TEXTURE_2D, g.shadowMap);
  }
  if (!g.pickLightsPerItem)
    UploadPointLights(g.points, g.points.size(), g.mu.pointCount, g.mu.pointPos, g.mu.pointColor,
                      g.mu.pointRange);
  // Later passes bind their textures without choosing a unit, so unit 0 must be the active one
  // again.
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::Gpu::PickLights(std::vector<DrawItem>& items) {
  std::array<std::pair<float, int>, 64> order;
  // Between 9 and 64 here: SetUpLighting calls this only when there are more than kMaxPointLights
  // lights, after cutting the list to 64. The partial sort below depends on both limits.
  const size_t n = points.size();
  for (DrawItem& it : items) {
    for (size_t i = 0; i < n; ++i) {
      const Vector3 d = points[i].position - it.center;
      // Distance is measured relative to the light's range. A light 10 m away with range 20 scores
      // 0.25 and beats one 4 m away with range 5, which scores 0.64.
      order[i] = {glm::dot(d, d) / (points[i].range * points[i].range), int(i)};
    }
    std::partial_sort(order.begin(), order.begin() + kMaxPointLights, order.begin() + n);
    it.lights = 0;
    // Lights 0 and 3 set the value 9. The bits forget the order of nearness, so two surfaces that
    // chose the same lights compare equal and can share a draw.
    for (int k = 0; k < kMaxPointLights; ++k) it.lights |= uint64_t(1) << order[k].second;
  }
}

// Runs of items that share material, mesh and facing go in one instanced draw (the opaque list
// is sorted to make the runs long). With more point lights than a surface takes, each item
// picks its own and draws alone.
void Renderer::Gpu::DrawSurfaces(const std::vector<DrawItem>& items, bool blendedPass, int fogMode,
                                 RenderStats& stats) {
  instances.clear();
  for (const DrawItem& it : items) {
    Instance& in = instances.emplace_back();
    std::memcpy(in.model, glm::value_ptr(it.model), sizeof in.model);
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x. The shader or a later step has to deal with its length.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(it.model));
    std::memcpy(in.normalMatrix, glm::value_ptr(normalMatrix), sizeof in.normalMatrix);
  }
  UploadInstances();

  const Material* boundMat = nullptr;
  // When lights are picked, each item has some bits set, so 0 makes the first run upload its
  // lights.
  uint64_t boundLights = 0;
  // Matches neither 0 nor 1, so the first transparent material sets the blend function.
  int blendMode = -1;
  bool mirrored = false;
  glFrontFace(GL_CW);  // see Mesh: outward faces end up clockwise after the z flip
  for (size_t first = 0; first < items.size();) {
    const DrawItem& it = items[first];
    size_t end = first + 1;
    // Only neighbours merge, so the list's order is kept. In the distance-sorted transparent list,
    // looks A, A, B, A of one mesh take three draws.
    while (end < items.size() && SameLook(*items[end].material, *it.material) &&
           items[end].mesh == it.mesh && items[end].mirrored == it.mirrored &&
           items[end].lights == it.lights)
      ++end;
    if (!boundMat || !SameLook(*it.material, *boundMat)) {
      const Material& m = *it.material;
      const Vector3 c = Linear(m.color);
      // Alpha is coverage rather than light, so it is passed on without the conversion to linear.
      glUniform4f(mu.color, c.x, c.y, c.z, m.color.a);
      glUniform3fv(mu.emission, 1, glm::value_ptr(Linear(m.emission)));
      glUniform1i(mu.unlit, m.unlit ? 1 : 0);
      glUniform2fv(mu.tiling, 1, glm::value_ptr(m.tiling));
      glUniform1i(mu.fogMode, m.fog ? fogMode : 0);
      const Texture* tex = m.texture ? m.texture.get() : white.get();
      glBindTexture(GL_TEXTURE_2D, tex->nativeHandle());
      if (blendedPass && blendMode != int(m.additive)) {
        blendMode = int(m.additive);
        glBlendFunc(GL_SRC_ALPHA, m.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      }
      boundMat = it.material;
    }
    // Has to come before the bind, because a first upload ends with no vertex array bound.
    Upload(*it.mesh);
    glBindVertexArray(it.mesh->gpu.vao);
    PointInstances(first);
    if (it.mirrored != mirrored) {
      mirrored = it.mirrored;
      glFrontFace(mirrored ? GL_CCW : GL_CW);
    }
    if (pickLightsPerItem && it.lights != boundLights) {
      boundLights = it.lights;
      picked.clear();
      // Rebuilds the list from the bits, in the order of points.
      for (size_t i = 0; i < points.size(); ++i)
        if (it.lights & (uint64_t(1) << i)) picked.push_back(points[i]);
      UploadPointLights(picked, picked.size(), mu.pointCount, mu.pointPos, mu.pointColor,
                        mu.pointRange);
    }
    const GLsizei count = GLsizei(end - first);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(it.mesh->indices.size()), GL_UNSIGNED_INT,
                            nullptr, count);
    ++stats.drawCalls;
    stats.meshesDrawn += count;
    stats.triangles += count * int(it.mesh->indices.size() / 3);
    first = end;
  }
  glFrontFace(GL_CW);
}

void Renderer::OpaquePass(const View& v) {
  // The sky turned the depth test and culling off, so this pass sets the state it needs itself.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  gpu_->DrawSurfaces(gpu_->opaque, false, v.fogMode, stats_);
}

void Renderer::TransparentPass(const View& v) {
  glEnable(GL_BLEND);
  // Transparent surfaces are still tested against the opaque ones but leave no depth, so they do
  // not block what is blended later. DrawSprites expects blending to be on from here.
  glDepthMask(GL_FALSE);
  gpu_->DrawSurfaces(gpu_->blended, true, v.fogMode, stats_);
}

// right and up are half the quad's extents. The corners run around the quad from the lower left,
// as the indices of EnsureQuadCapacity expect.
void Renderer::Gpu::Quad(const Vector3& c, const Vector3& right, const Vector3& up,
                         const Color& col) {
  const uint8_t r = ToByte(col.r), gg = ToByte(col.g), b = ToByte(col.b), a = ToByte(col.a);
  const Vector3 p0 = c - right - up, p1 = c + right - up, p2 = c + right + up, p3 = c - right + up;
  sprites.push_back({p0.x, p0.y, p0.z, 0, 1, r, gg, b, a});
  sprites.push_back({p1.x, p1.y, p1.z, 1, 1, r, gg, b, a});
  sprites.push_back({p2.x, p2.y, p2.z, 1, 0, r, gg, b, a});
  sprites.push_back({p3.x, p3.y, p3.z, 0, 0, r, gg, b, a});
}

// Uploads the quads from firstQuad on and draws the batches from firstBatch on, in world space
// (depth-tested, fogged) or in the viewport's normalised coordinates.
void Renderer::Gpu::DrawSprites(const View& v, size_t firstQuad, size_t firstBatch,
                                bool screenSpace, RenderStats& stats) {
  if (firstBatch >= batches.size()) return;
  const size_t quads = sprites.size() / 4;
  EnsureQuadCapacity(quads);
  glBindVertexArray(spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
  const size_t bytes = sprites.size() * sizeof(SpriteVertex);
  if (bytes > spriteVboBytes) {
    // Draws already issued keep the old storage; the whole stream goes into the new one.
    spriteVboBytes = std::max(bytes, spriteVboBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(spriteVboBytes), nullptr, GL_STREAM_DRAW);
    firstQuad = 0;
  }
  // Earlier quads are already in the buffer, and draws may still be reading them, so only the new
  // part is written. After 10 particle quads, the flares start at byte 10 * 4 * 24 = 960.
  const size_t from = firstQuad * 4 * sizeof(SpriteVertex);
  glBufferSubData(GL_ARRAY_BUFFER, GLintptr(from), GLsizeiptr(bytes - from),
                  reinterpret_cast<const uint8_t*>(sprites.data()) + from);
  glUseProgram(spriteProgram);
  glUniform3fv(su.fogParams, 1, glm::value_ptr(v.fogParams));
  glUniform3f(su.fogColor, v.look.fogColor.r, v.look.fogColor.g, v.look.fogColor.b);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  static const Matrix4 kIdentity(1);
  glUniformMatrix4fv(su.viewProj, 1, GL_FALSE,
                     glm::value_ptr(screenSpace ? kIdentity : v.viewProj));
  // Screen-space vertices sit at z = 0: a far-away camera position keeps them unfogged.
  const Vector3 eye = screenSpace ? Vector3(0) : v.position;
  glUniform3fv(su.cameraPos, 1, glm::value_ptr(eye));
  glUniform1i(su.fogMode, screenSpace ? 0 : v.fogMode);
  if (screenSpace)
    glDisable(GL_DEPTH_TEST);
  else
    glEnable(GL_DEPTH_TEST);
  for (size_t i = firstBatch; i < batches.size(); ++i) {
    const SpriteBatch& b = batches[i];
    if (b.quads <= 0) continue;
    glBlendFunc(GL_SRC_ALPHA, b.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(su.additive, b.additive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // The last argument is a byte offset into the index buffer: quad 10 starts at index 60, byte
    // 240.
    glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(size_t(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
}

// Camera-facing quads, one draw per emitter, emitters back to front.
void Renderer::ParticlePass(const View& v) {
  Gpu& g = *gpu_;
  g.sprites.clear();
  g.batches.clear();
  g.systemOrder.clear();
  for (ParticleSystem* ps : particles_) {
    if (ps->particles().empty() || !ps->isActiveAndEnabled()) continue;
    if (!(v.cam.cullingMask & (1 << (ps->gameObject()->layer() & 31)))) continue;
    // Emitters sort by their own position, not their particles'. Within one emitter, particles
    // draw in storage order.
    const Vector3 d = ps->transform()->position() - v.position;
    g.systemOrder.push_back({glm::dot(d, d), ps});
  }
  std::sort(g.systemOrder.begin(), g.systemOrder.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [dist, ps] : g.systemOrder) {
    (void)dist;
    const int first = int(g.sprites.size() / 4);
    const float endSize = ps->endSize >= 0 ? ps->endSize : ps->startSize;
    for (const Particle& p : ps->particles()) {
      const float t = p.age / p.lifetime;
      // Scales the particle's own size by how far the system's size has moved from its start. With
      // startSize 2, endSize 4, a size of 1 and t = 0.5, the width is 1.5 and half is 0.75. The
      // max avoids dividing by a startSize of 0.
      const float half = 0.5f * (ps->startSize + (endSize - ps->startSize) * t) * p.size /
                         std::max(ps->startSize, 1e-6f);
      g.Quad(p.position, v.right * half, v.up * half, Lerp(ps->startColor, ps->endColor, t));
    }
    const Texture* tex = ps->texture ? ps->texture.get() : g.soft.get();
    g.batches.push_back(
        {first, int(g.sprites.size() / 4) - first, tex->nativeHandle(), ps->additive});
    stats_.particles += int(ps->particles().size());
  }
  g.DrawSprites(v, 0, 0, false, stats_);
}

// Lens flares: ghosts along the line from the light's point on screen through the centre, in
// normalised device coordinates of this camera's viewport, over everything drawn so far.
void Renderer::FlarePass(const View& v) {
  Gpu& g = *gpu_;
  const Camera& cam = v.cam;
  // Remember where the particles end, so that DrawSprites uploads and draws only what is added
  // here.
  const size_t firstQuad = g.sprites.size() / 4, firstBatch = g.batches.size();
  const float aspect = cam.aspect();
  // Unscaled time lets flares go on fading while game time is slowed or paused.
  const float unscaledDt = world_.time().unscaledDeltaTime;
  for (LensFlare* f : flares_) {
    if (!f->isActiveAndEnabled()) continue;
    const Light* light = f->GetComponent<Light>();
    Vector3 source = f->transform()->position();
    // A directional light has no meaningful position, so a point towards it is used, at half the
    // far distance to stay inside the clip range.
    if (light && light->lightType == LightType::Directional)
      source = v.position - light->transform()->forward() * (cam.farClipPlane * 0.5f);
    const Vector3 vp = cam.WorldToViewportPoint(source);
    // The occlusion test is optional, and it runs only for a source that is already within the
    // view.
    const bool onScreen = vp.z > 0 && vp.x >= 0 && vp.x <= 1 && vp.y >= 0 && vp.y <= 1 &&
                          !(occlusionTest_ && occlusionTest_(v.position, source));
    f->visibility_ = MoveTowards(f->visibility_, onScreen ? 1.0f : 0.0f, f->fadeSpeed * unscaledDt);
    // A source behind the camera has no usable screen position, so its flare is skipped even while
    // it is still fading.
    if (f->visibility_ <= 0 || vp.z <= 0) continue;
    const Vector2 l{vp.x * 2 - 1, vp.y * 2 - 1};
    const float strength = f->visibility_ * std::clamp(f->brightness, 0.0f, 4.0f);
    struct Ghost {
      // t is the place along the line: 0 on the light, 1 at the centre, above 1 on the far side.
      float t, size, alpha;
      Color tint;
    };
    // The first two entries take the soft texture by index, so they must stay in front.
    static const Ghost kGhosts[] = {
        {0.0f, 0.38f, 0.45f, {1, 1, 1, 1}},        {0.0f, 0.1f, 0.8f, {1, 1, 1, 1}},
        {0.45f, 0.04f, 0.16f, {1, 0.8f, 0.5f, 1}}, {0.7f, 0.07f, 0.1f, {0.6f, 1, 0.7f, 1}},
        {1.1f, 0.03f, 0.2f, {0.7f, 0.8f, 1, 1}},   {1.35f, 0.11f, 0.07f, {1, 0.6f, 0.8f, 1}},
        {1.8f, 0.18f, 0.05f, {0.6f, 0.7f, 1, 1}}};
    int first = int(g.sprites.size() / 4);
    GLuint lastTex = 0;
    for (size_t i = 0; i < std::size(kGhosts); ++i) {
      const Ghost& gh = kGhosts[i];
      const GLuint tex = (i < 2 ? g.soft : g.circle)->nativeHandle();
      // A batch has one texture, so a change closes the current one. This table gives two batches,
      // of 2 and 5 quads.
      if (lastTex && tex != lastTex) {
        g.batches.push_back({first, int(g.sprites.size() / 4) - first, lastTex, true});
        first = int(g.sprites.size() / 4);
      }
      lastTex = tex;
      // For a light at x = 0.5, t = 0.45 gives 0.275 and t = 1.8 gives -0.4.
      const Vector2 c = l * (1 - gh.t);
      // The square root makes size fall more slowly than alpha: at strength 0.25, ghosts are half
      // as large but a quarter as opaque.
      const float s = gh.size * std::sqrt(strength);
      const Color col{f->color.r * gh.tint.r, f->color.g * gh.tint.g, f->color.b * gh.tint.b,
                      std::min(1.0f, gh.alpha * strength * f->color.a)};
      // Viewport coordinates span -1 to 1 on both axes whatever the shape, so the width is divided
      // by the aspect to keep ghosts round.
      g.Quad({c.x, c.y, 0}, {s / aspect, 0, 0}, {0, s, 0}, col);
    }
    g.batches.push_back({first, int(g.sprites.size() / 4) - first, lastTex, true});
  }
  g.DrawSprites(v, firstQuad, firstBatch, true, stats_);
}

void Renderer::DebugLinePass(const View& v) {
  Gpu& g = *gpu_;
  if (g.lines.empty()) return;
  glBindVertexArray(g.lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.lineVbo);
  const size_t bytes = g.lines.size() * sizeof(SpriteVertex);
  if (bytes > g.lineVboBytes) {
    g.lineVboBytes = std::max(bytes, g.lineVboBytes * 2);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.lineVboBytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), g.lines.data());
  glUseProgram(g.spriteProgram);
  glUniformMatrix4fv(g.su.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniform3fv(g.su.cameraPos, 1, glm::value_ptr(v.position));
  glUniform1i(g.su.fogMode, 0);
  glUniform1i(g.su.additive, 0);
  glBindTexture(GL_TEXTURE_2D, g.white->nativeHandle());
  // Surfaces in front hide the lines. The test is enabled again because a flare drawn before this
  // turns it off.
  glEnable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, GLsizei(g.lines.size()));
  ++stats_.drawCalls;
}
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!hasContext()) return false;
  width = Screen::width();
  height = Screen::height();
  rgba.resize(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom-up.
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in. With 5 rows, 0 trades with 4 and 1 with 3, while the middle
  // one stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = &rgba[size_t(y) * row];
    uint8_t* b = &rgba[size_t(height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  // Fails without a log entry when there is no context; a failed write is logged below.
  if (!ReadPixels(px, w, h)) return false;
  // Screenshots are opaque, whatever alpha the blending left in the framebuffer.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  if (!WritePng(path, w, h, px)) {
    Log::Error("cannot write screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace sw
