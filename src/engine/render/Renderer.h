// Draws the world each frame (Subsystem::Render) once a GL context is attached; without one
// (headless runs, most tests) it draws nothing, while cameras, particles and their math still
// work. Per camera, by depth, one pass after another: sky or clear, opaque surfaces sorted by
// material, transparent ones back to front, particles, lens flares (a screen-space overlay),
// debug lines. Screen overlays and widgets are the UI system's, drawn after all cameras.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

namespace sw {

class Camera;
class Light;
class LensFlare;
class MeshRenderer;
class ParticleSystem;
class RenderSettings;

// The sun's shadow map over the area around each camera. Off draws no shadows; low is a
// 1024-texel map over 50 m with a 3x3 filter; high a 2048-texel map over 70 m with 5x5.
enum class ShadowQuality { Off, Low, High };

struct RenderStats {
  int drawCalls = 0;  // GL draw calls of the last frame
  int triangles = 0;
  int meshesDrawn = 0;  // after frustum culling
  int particles = 0;
  int cameras = 0;
  int shadowDrawCalls = 0;  // of drawCalls, those that drew the shadow casters
  int shadowTriangles = 0;  // of triangles
  // [ms] CPU time of this thread spent building the frame: culling, sorting, state and draw
  // submission. A software GL's rasteriser threads are not counted (see FinishFrame).
  float buildMs = 0;
};

class Renderer final : public Subsystem {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;
  int order() const override { return 100; }  // after gameplay subsystems in each phase

  void Update(float dt) override;  // particle simulation in game time
  // The living particles of every system together stay within this: a sky full of blasts
  // holds back new ones until old ones die, rather than the frame growing with them.
  static constexpr int kParticleBudget = 8192;
  void Render() override;

  // The window or offscreen context calls this once its GL context is current (and Detach
  // before destroying it). Idempotent.
  void AttachContext();
  void DetachContext();
  bool hasContext() const;

  const RenderStats& stats() const { return stats_; }

  void SetShadowQuality(ShadowQuality q) { shadowQuality_ = q; }
  ShadowQuality shadowQuality() const { return shadowQuality_; }
  // Frames drawn with a context since the last AttachContext.
  int64_t framesDrawn() const { return framesDrawn_; }

  // Reads what has been drawn into the current framebuffer (call after World::Step and before
  // swapping buffers). Rows from the top, RGBA8. False without a context.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  bool SaveScreenshot(const std::string& path) const;
  // Waits until GL has drawn everything submitted so far; returns the wait [ms] (with a
  // software GL, mostly its rasteriser's time). 0 without a context.
  float FinishFrame() const;

  // A line drawn in this frame's render pass only (debug drawing).
  void DrawLine(const Vector3& from, const Vector3& to, const Color& color);
  // Called at the start of each drawn frame to add debug lines (the platform layer hands over
  // the physics module's debug shapes here, so that rendering does not depend on physics).
  void SetDebugSource(std::function<void(Renderer&)> source) { debugSource_ = std::move(source); }
  // Answers whether something solid lies between two points (the platform layer asks the
  // physics world); a lens flare whose source is hidden from the camera fades out. Without
  // one, nothing hides a flare.
  using OcclusionTest = std::function<bool(const Vector3& from, const Vector3& to)>;
  void SetOcclusionTest(OcclusionTest test) { occlusionTest_ = std::move(test); }

  // The live components the frame draws; each lists itself while enabled (see Listed).
  ComponentList<Camera, ListOrder::Kept>& cameras() { return cameras_; }
  ComponentList<MeshRenderer>& meshes() { return meshes_; }
  ComponentList<Light, ListOrder::Kept>& lights() { return lights_; }
  ComponentList<ParticleSystem>& particleSystems() { return particles_; }
  ComponentList<LensFlare>& flares() { return flares_; }
  ComponentList<RenderSettings, ListOrder::Kept>& renderSettings() { return settings_; }
  RenderSettings* settings() const { return settings_.front(); }

 private:
  struct Gpu;
  struct View;  // one camera's frame: matrices, basis, the scene's look
  void RenderCamera(Camera& cam);
  const Light* Sun();
  void ShadowPass(const View& v);
  void ClearPass(const View& v);
  void GatherSurfaces(const View& v);
  void SetUpLighting(const View& v);
  void OpaquePass(const View& v);
  void TransparentPass(const View& v);
  void ParticlePass(const View& v);
  void FlarePass(const View& v);
  void DebugLinePass(const View& v);

  World& world_;
  std::unique_ptr<Gpu> gpu_;
  RenderStats stats_;
  ShadowQuality shadowQuality_ = ShadowQuality::Low;
  int64_t framesDrawn_ = 0;
  std::function<void(Renderer&)> debugSource_;
  OcclusionTest occlusionTest_;
  ComponentList<Camera, ListOrder::Kept> cameras_;
  ComponentList<MeshRenderer> meshes_;
  ComponentList<Light, ListOrder::Kept> lights_;
  ComponentList<ParticleSystem> particles_;
  ComponentList<LensFlare> flares_;
  ComponentList<RenderSettings, ListOrder::Kept> settings_;
};

}  // namespace sw
