/*
 * Gives the game a drawing surface, either an SDL window with its own GL context or an
 * OffscreenContext, and hides the difference from callers. Create builds one of the two and
 * returns null if a step fails; later calls branch on impl_->offscreen. In windowed mode the SDL
 * subsystems, the window and the context are acquired in that order and released in reverse.
 * Screen keeps its own copy of the size, so RefreshSize must run after a change, and Attach runs
 * it before the renderer attaches.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuContext.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace sw {

// After a successful Create, either offscreen is set and window and context stay null, or the
// other way round.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<OffscreenContext> offscreen;
  bool fullscreen = false;
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (o.offscreen) {
    impl->offscreen = OffscreenContext::Create(o.width, o.height, error);
    if (!impl->offscreen) return nullptr;
    return std::unique_ptr<Window>(new Window(std::move(impl)));
  }
  // SDL counts subsystem starts, so each later failure return pairs this one with a quit, leaving
  // other users of SDL running.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to a driver that shows nothing; a window nobody can see
  // is no window, unless the caller asked for that driver by name (tests, CI).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER=dummy the "dummy" driver is accepted; with the variable unset, the same
  // driver means SDL fell back to it, and Create fails.
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    if (error) *error = "no display to open a window on";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // SDL picks the window's pixel format from these attributes at creation, so setting them
  // afterwards would not change it.
  gl::RequestContextAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  o.width, o.height, flags);
  if (!impl->window) {
    if (error) *error = std::string("window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    if (error) *error = std::string("GL context: ") + SDL_GetError();
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // Adaptive vsync where the driver has it, else plain vsync.
  if (o.vsync) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  // Must agree with the creation flags, because SetFullscreen returns early when the request
  // equals this value.
  impl->fullscreen = o.fullscreen;
  gpu::ContextCreated();
  Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  auto w = std::unique_ptr<Window>(new Window(std::move(impl)));
  // Runs on the finished object because the size getters read impl_, and the local impl has been
  // moved from.
  w->RefreshSize();
  return w;
}

Window::~Window() {
  // Offscreen mode started no SDL subsystem here, and its context goes with impl_.
  if (!impl_ || impl_->offscreen) return;
  // Renderers see the generation change and drop their GPU objects without touching GL.
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  gpu::ContextDestroyed();
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::Attach(World& world) {
  if (impl_->offscreen) {
    impl_->offscreen->Attach(world);
    return;
  }
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  RefreshSize();
  world.Get<Renderer>().AttachContext();
}

void Window::SwapBuffers() {
  if (!impl_->offscreen) SDL_GL_SwapWindow(impl_->window);
}

// Asks SDL on each call, so a resize shows here at once, while Screen keeps the old size until
// RefreshSize.
int Window::drawableWidth() const {
  if (impl_->offscreen) return impl_->offscreen->width();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}
int Window::drawableHeight() const {
  if (impl_->offscreen) return impl_->offscreen->height();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}
int Window::windowWidth() const {
  if (impl_->offscreen) return impl_->offscreen->width();
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return w;
}
int Window::windowHeight() const {
  if (impl_->offscreen) return impl_->offscreen->height();
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return h;
}

void Window::RefreshSize() {
  const int dw = drawableWidth(), dh = drawableHeight();
  Screen::SetSize(dw, dh);
  const int ww = windowWidth();
  // A 2560-pixel drawable in a 1280-unit window gives 2. A zero window width falls back to 1
  // instead of dividing by zero.
  Screen::SetDpiScale(ww > 0 ? float(dw) / float(ww) : 1.0f);
#ifdef __ANDROID__
  // Phones are portrait by nature: landscape with the right side up turns the picture a quarter
  // clockwise against the accelerometer's axes.
  if (impl_->window) {
    switch (SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(impl_->window))) {
      case SDL_ORIENTATION_LANDSCAPE:
        Screen::SetRotation(ScreenRotation::R270);
        break;
      case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        Screen::SetRotation(ScreenRotation::R90);
        break;
      case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        Screen::SetRotation(ScreenRotation::R180);
        break;
      default:
        Screen::SetRotation(ScreenRotation::R0);
        break;
    }
  }
#endif
}

void Window::SetFullscreen(bool on) {
  if (impl_->offscreen || on == impl_->fullscreen) return;
  SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  impl_->fullscreen = on;
  // The switch can change the drawable size, so Screen is brought up to date straight away.
  RefreshSize();
}

bool Window::fullscreen() const {
  return impl_->fullscreen;
}
bool Window::offscreen() const {
  return impl_->offscreen != nullptr;
}
// The pointer is only lent: the window or offscreen context behind it is still owned by impl_.
void* Window::nativeWindow() const {
  return impl_->offscreen ? impl_->offscreen->nativeWindow() : impl_->window;
}
void* Window::nativeContext() const {
  return impl_->offscreen ? impl_->offscreen->nativeContext() : impl_->context;
}

}  // namespace sw
