// A GL context with no visible window, drawing into a framebuffer of a given size: headless
// screenshots (the runner's --shot), render tests and benchmarks. Uses SDL's offscreen video
// driver unless SDL_VIDEODRIVER names another, in which case a hidden window serves.
#pragma once

#include <memory>
#include <string>

namespace sw {

class World;

class OffscreenContext {
 public:
  // Null with error set when no GL 3.3 context can be made (no driver, no GL).
  static std::unique_ptr<OffscreenContext> Create(int width, int height,
                                                  std::string* error = nullptr);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Sets the screen size to this context's and attaches the world's renderer.
  void Attach(World& world);
  // Makes this context current again (after another one was used).
  void MakeCurrent();
  int width() const;
  int height() const;
  // SDL_Window* and SDL_GLContext, for the GUI backend.
  void* nativeWindow() const;
  void* nativeContext() const;

 private:
  struct Impl;
  explicit OffscreenContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes what the world's renderer drew in the last World::Step to a PNG (rows top-down).
// False when no context is attached or the file cannot be written.
bool RenderToPng(World& world, const std::string& path);

// Headless screenshots (the runner's --shot): PrepareShot before the first frame makes a
// process-wide offscreen context of that size and attaches the world's renderer, so every
// frame is really drawn, GUI pass included. RenderShot after the chosen frame writes it; if
// PrepareShot was not called it prepares now and draws the world once (without the GUI pass).
bool PrepareShot(World& world, int width, int height, std::string* error = nullptr);
bool RenderShot(World& world, const std::string& png, int width, int height);

}  // namespace sw
