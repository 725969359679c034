// The game's window: an SDL2 window with a GL 3.3 core context (GLES 3.0 on phones). With
// offscreen set it is a hidden context of the given size instead, for headless rendering.
#pragma once

#include <memory>
#include <string>

namespace sw {

class World;

struct WindowOptions {
  std::string title = "Stormwing";
  int width = 1280;         // [px] window size (or framebuffer size offscreen)
  int height = 720;         // [px]
  bool fullscreen = false;  // desktop-sized borderless fullscreen
  bool vsync = true;
  bool resizable = true;
  bool offscreen = false;
};

class Window {
 public:
  // Null with error set when SDL or GL cannot give a window and a context.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Sets the screen size and attaches the world's renderer to this window's context.
  void Attach(World& world);
  void SwapBuffers();
  // Drawable size in pixels (larger than the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Window size in screen coordinates (what mouse events use).
  int windowWidth() const;
  int windowHeight() const;
  // Re-reads the drawable size into Screen (after a resize).
  void RefreshSize();
  void SetFullscreen(bool on);
  bool fullscreen() const;
  bool offscreen() const;
  // SDL_Window* and SDL_GLContext, for the GUI backend.
  void* nativeWindow() const;
  void* nativeContext() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
