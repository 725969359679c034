/*
 * Makes a hidden SDL window with a GL context and draws into a framebuffer object instead of the
 * window. Create acquires video, window, context and framebuffer in that order, and the destructor
 * gives them back in reverse. Attach then points a world's renderer and the screen size at it. The
 * screenshot functions at the end share one process-wide context, which PrepareShot makes or
 * reuses and RenderShot reads from.
 */
#include "engine/render/OffscreenContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/DriverPin.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace sw {

// Plain handles with no destructor: ~OffscreenContext frees them, so until Create has wrapped this
// in an OffscreenContext, each early exit must undo its steps by hand.
struct OffscreenContext::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
};

OffscreenContext::OffscreenContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<OffscreenContext> {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  // The hints count only when video starts, so they are set just for the first user. SDL counts
  // initialisations: the other branch still adds one, to balance the SDL_QuitSubSystem in the
  // destructor.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Nothing here reads SDL's quit event: its Ctrl+C handler would only keep a headless run
    // going to its last frame. Let the signal end the process as it does without a context.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
  } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return fail("SDL video");
  }
  auto impl = std::make_unique<Impl>();
  impl->width = std::max(1, width);
  impl->height = std::max(1, height);
  // SDL reads these attributes while creating the window and context, so they have to be set
  // first.
  gl::RequestContextAttributes();
  impl->window = SDL_CreateWindow("Stormwing", 0, 0, impl->width, impl->height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!impl->window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("offscreen window");
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail("GL context");
  }
  // From here on the GL calls need a current context, and the driver's libraries are loaded, so
  // pinning them now catches them.
  SDL_GL_MakeCurrent(impl->window, impl->context);
  gl::PinLoadedDriver();
  gpu::ContextCreated();
  // A framebuffer object of our own: a hidden window's default framebuffer may hold nothing.
  glGenFramebuffers(1, &impl->fbo);
  glGenRenderbuffers(1, &impl->color);
  glGenRenderbuffers(1, &impl->depth);
  glBindRenderbuffer(GL_RENDERBUFFER, impl->color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, impl->width, impl->height);
  glBindRenderbuffer(GL_RENDERBUFFER, impl->depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, impl->width, impl->height);
  glBindFramebuffer(GL_FRAMEBUFFER, impl->fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl->color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            impl->depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "offscreen framebuffer incomplete";
    return std::unique_ptr<OffscreenContext>(new OffscreenContext(std::move(impl)));
  }
  glViewport(0, 0, impl->width, impl->height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return std::unique_ptr<OffscreenContext>(new OffscreenContext(std::move(impl)));
}

// Another context may be current, and the deletes below act on whichever one is, so this one is
// made current first. ContextDestroyed has to run before the context goes.
OffscreenContext::~OffscreenContext() {
  if (!impl_) return;
  // Renderers still holding GPU objects of this context see the generation change and drop
  // them without touching GL.
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &impl_->fbo);
  GLuint rbs[2] = {impl_->color, impl_->depth};
  glDeleteRenderbuffers(2, rbs);
  gpu::ContextDestroyed();
  SDL_GL_DeleteContext(impl_->context);
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenContext::Attach(World& world) {
  MakeCurrent();
  Screen::SetSize(impl_->width, impl_->height);
  world.Get<Renderer>().AttachContext();
}

// The framebuffer is bound as well, since code using the context may have left another one bound
// and drawing would then miss the renderbuffers.
void OffscreenContext::MakeCurrent() {
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
}

int OffscreenContext::width() const {
  return impl_->width;
}
int OffscreenContext::height() const {
  return impl_->height;
}
void* OffscreenContext::nativeWindow() const {
  return impl_->window;
}
void* OffscreenContext::nativeContext() const {
  return impl_->context;
}

// Draws nothing itself; a world without a Renderer gives false.
bool RenderToPng(World& world, const std::string& path) {
  Renderer* r = world.FindSubsystem<Renderer>();
  return r && r->SaveScreenshot(path);
}

namespace {
std::unique_ptr<OffscreenContext>& ShotContext() {
  static std::unique_ptr<OffscreenContext> context;
  return context;
}
}  // namespace

// A context of the same size is reused. Otherwise the old one is reset before Create runs: plain
// assignment would destroy it after the new one was announced, so ContextDestroyed would follow
// ContextCreated and the old context would be made current last.
bool PrepareShot(World& world, int width, int height, std::string* error) {
  auto& ctx = ShotContext();
  if (!ctx || ctx->width() != width || ctx->height() != height) {
    ctx.reset();
    ctx = OffscreenContext::Create(width, height, error);
    if (!ctx) return false;
  }
  ctx->Attach(world);
  return true;
}

bool RenderShot(World& world, const std::string& png, int width, int height) {
  Renderer& r = world.Get<Renderer>();
  // The frame already drawn is good only if it has the requested size. After frames at 1280 x 720,
  // a request for 640 x 360 goes through PrepareShot and draws again.
  const bool drawn = ShotContext() && r.hasContext() && r.framesDrawn() > 0 &&
                     Screen::width() == width && Screen::height() == height;
  if (!drawn) {
    std::string error;
    if (!PrepareShot(world, width, height, &error)) {
      Log::Error("no offscreen context for the screenshot: " + error);
      return false;
    }
    r.Render();
  }
  return r.SaveScreenshot(png);
}

}  // namespace sw
