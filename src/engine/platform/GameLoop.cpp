#include "engine/platform/GameLoop.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FlareOcclusion.h"
#include "engine/platform/PhysicsDebugLines.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/platform/web/WebPlatform.h"
#endif

namespace sw {

namespace {

// The counter keeps names apart when two screenshots fall within the same second.
std::string ScreenshotName() {
  static int counter = 0;
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return "stormwing-" + std::string(stamp) + "-" + std::to_string(++counter) + ".png";
}

// SDL sends sensor events only while the sensor is open, so the caller holds the handle until
// shutdown. Null means no accelerometer could be opened, and the loop runs without one.
SDL_Sensor* OpenAccelerometer() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return nullptr;
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return SDL_SensorOpen(i);
  return nullptr;
}

// The figures F3 shows, smoothed over about half a second so that they can be read.
class FrameFigures {
 public:
  void Add(float frameMs, float stepMs, const RenderStats& r) {
    // The first sample is taken whole, so the figures do not climb from zero. Later ones close 6 %
    // of the gap: 16 ms followed by 26 ms shows 16.6.
    const float k = seen_++ == 0 ? 1.0f : 0.06f;
    frameMs_ += (frameMs - frameMs_) * k;
    stepMs_ += (stepMs - stepMs_) * k;
    buildMs_ += (r.buildMs - buildMs_) * k;
    drawCalls_ = r.drawCalls;
    triangles_ = r.triangles;
  }
  // Points into the member buffer, which the next call overwrites. Before the first Add the frame
  // time is 0, and the fps reads 0 instead of dividing by it.
  const char* Text() {
    std::snprintf(text_, sizeof text_,
                  "frame %.1f ms (%.0f fps)   step %.1f ms   3D build %.2f ms   %d draws   %d tris",
                  frameMs_, frameMs_ > 0 ? 1000 / frameMs_ : 0.0f, stepMs_, buildMs_, drawCalls_,
                  triangles_);
    return text_;
  }

 private:
  int seen_ = 0;
  float frameMs_ = 0, stepMs_ = 0, buildMs_ = 0;
  int drawCalls_ = 0, triangles_ = 0;
  char text_[160] = {};
};

// One frame after another, as the desktop's loop calls it or as the browser does (it owns the
// loop there: a frame is one animation frame, and nothing may block).
class Loop {
 public:
  Loop(World& world, const WindowedOptions& options, Window& window)
      : world_(world), options_(options), window_(window), showStats_(options.showStats) {
    sensor_ = OpenAccelerometer();
    // Pads plugged in now or later announce themselves as events.
    pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
#ifdef __EMSCRIPTEN__
    web::AttachInput(feed_);
#endif
  }
  ~Loop() {
#ifdef __EMSCRIPTEN__
    web::DetachInput(feed_);
#endif
    if (sensor_) SDL_SensorClose(sensor_);
    feed_.ClosePads();
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // False when the game should stop: a quit, the frame limit.
  bool Frame();

 private:
  // Away: the window or the page is out of sight or out of focus (or, in a browser, held by the
  // page: a portrait screen).
  void SetAway(bool away) {
    away_ = away;
#ifdef __EMSCRIPTEN__
    away = away || web::PageHeld() || !web::PageVisible();
#endif
    SetPaused(away);
  }
  void SetPaused(bool p) {
    if (p == paused_) return;
    paused_ = p;
    Log::Info(p ? "game loop: paused (the window is away)" : "game loop: resumed");
    if (options_.onPause) options_.onPause(p);
    // The time spent away is not game time.
    if (!p) last_ = Clock::now();
  }

  using Clock = std::chrono::steady_clock;
  World& world_;
  const WindowedOptions& options_;
  Window& window_;
  Input& input_ = Input::Get();
  SdlInput feed_;
  SDL_Sensor* sensor_ = nullptr;
  bool pads_ = false;
  Clock::time_point last_ = Clock::now();
  bool away_ = false;
  bool paused_ = false;
  int64_t frames_ = 0;
  bool showStats_;
  FrameFigures figures_;
};

bool Loop::Frame() {
  const Clock::time_point frameStart = Clock::now();
  bool screenshot = false, quit = false;
  PixelScale scale{window_.windowWidth(), window_.windowHeight(), window_.drawableWidth(),
                   window_.drawableHeight()};
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (options_.onEvent && options_.onEvent(&e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            window_.RefreshSize();
            scale = {window_.windowWidth(), window_.windowHeight(), window_.drawableWidth(),
                     window_.drawableHeight()};
            break;
          // A hidden window is one the player cannot see: a minimised one, a page in a
          // background tab.
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            SetAway(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            SetAway(false);
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        SetAway(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetAway(false);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot = true;
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) showStats_ = !showStats_;
        break;
      default:
        break;
    }
    if (options_.liveInput) feed_.Handle(&e, input_, scale);
  }
  if (quit || Application::isQuitting()) return false;
#ifdef __EMSCRIPTEN__
  SetAway(away_);  // the page's own state may have changed since the last frame
#endif
  if (paused_) {
    // Nothing runs while away; edges seen meanwhile must not fire on return.
    input_.EndFrame();
    if (options_.liveInput) feed_.EndFrame();
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);
#endif
    return true;
  }

  const Clock::time_point now = Clock::now();
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  if (options_.liveInput) feed_.BeginFrame(input_, dt);
  if (options_.onFrame) dt = options_.onFrame(dt);
  if (UISystem* ui = world_.FindSubsystem<UISystem>())
    ui->SetCornerText(showStats_ ? figures_.Text() : nullptr);
  if (options_.beforeStep) options_.beforeStep();
  world_.Step(dt);
  if (Renderer* r = world_.FindSubsystem<Renderer>())
    figures_.Add(dt * 1000, std::chrono::duration<float, std::milli>(Clock::now() - now).count(),
                 r->stats());
  if (screenshot) {
    const std::string name = ScreenshotName();
    if (Renderer* r = world_.FindSubsystem<Renderer>(); r && r->SaveScreenshot(name))
      Log::Info("screenshot " + name);
  }
  window_.SwapBuffers();
  if (options_.liveInput) feed_.EndFrame();

  if (options_.maxFrames > 0 && ++frames_ >= options_.maxFrames) return false;
#ifndef __EMSCRIPTEN__
  // Without vsync in effect (software GL, some drivers) an uncapped loop burns a core for
  // frames nobody sees: hold it to 60 unless the game asked for a rate.
  int fps = Application::targetFrameRate();
  if (fps <= 0 && !window_.offscreen() && SDL_GL_GetSwapInterval() == 0) fps = 60;
  if (fps > 0)
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(1.0 / fps)));
#else
  (void)frameStart;
#endif
  return true;
}

}  // namespace

int RunWindowed(World& world, const WindowedOptions& options) {
  std::string error;
  std::unique_ptr<Window> window = Window::Create(options.window, &error);
  if (!window) {
    Log::Error("cannot open the window: " + error);
    return 1;
  }
  world.MakeCurrent();
  window->Attach(world);
  InstallPhysicsDebugLines(world);
  InstallFlareOcclusion(world);
#ifdef __EMSCRIPTEN__
  web::InstallSaveSync();
#endif
  if (options.onStart) options.onStart(*window);
  auto loop = std::make_unique<Loop>(world, options, *window);
#ifdef __EMSCRIPTEN__
  // The browser calls a frame at each animation frame. The call below does not return, and the
  // stack is handed back to the browser: the world and the options the frames use must live on
  // the heap (the caller's part), the window and the loop here.
  static struct Running {
    std::unique_ptr<Window> window;
    std::unique_ptr<Loop> loop;
    const WindowedOptions* options;
  } running;
  running = {std::move(window), std::move(loop), &options};
  emscripten_set_main_loop_arg(
      [](void*) {
        if (running.loop->Frame()) return;
        emscripten_cancel_main_loop();
        if (running.options->onStop) running.options->onStop(*running.window);
        running.loop.reset();
        web::Stopped();
      },
      nullptr, 0, 1);
#else
  while (loop->Frame()) {
  }
  if (options.onStop) options.onStop(*window);
#endif
  return 0;
}

}  // namespace sw
