/*
 * Runs the game until it quits: each pass drains SDL's events, then either waits while paused or
 * feeds Input, steps the world, swaps buffers and sleeps to hold the frame rate. The callbacks
 * hook in at fixed points: onEvent ahead of the loop's own handling, onFrame and then beforeStep
 * ahead of the step, onStart and onStop around the whole loop. The paused flag and the last time
 * stamp together keep time spent away out of the game's dt.
 */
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
  // Both hooks go to the world's renderer, so they follow Attach; they are in place before onStart
  // runs.
  InstallPhysicsDebugLines(world);
  InstallFlareOcclusion(world);
  SDL_Sensor* sensor = OpenAccelerometer();
  // Pads plugged in now or later announce themselves as events.
  const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (options.onStart) options.onStart(*window);

  Input& input = Input::Get();
  SdlInput feed;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  bool paused = false;
  bool quit = false;
  int64_t frames = 0;
  bool showStats = options.showStats;
  FrameFigures figures;
  // Focus loss and minimising often arrive together; the early return makes them one onPause call.
  auto setPaused = [&](bool p) {
    if (p == paused) return;
    paused = p;
    if (options.onPause) options.onPause(p);
    // The time spent away is not game time.
    if (!p) last = Clock::now();
  };

  while (!quit && !Application::isQuitting()) {
    const Clock::time_point frameStart = Clock::now();
    bool screenshot = false;
    PixelScale scale{window->windowWidth(), window->windowHeight(), window->drawableWidth(),
                     window->drawableHeight()};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // A swallowed event is hidden from everything below, quitting and pausing included.
      if (options.onEvent && options.onEvent(&e)) continue;
      switch (e.type) {
        case SDL_QUIT:
          quit = true;
          break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              // Renewed while still polling, so pointer events later in the queue are mapped with
              // the new size.
              window->RefreshSize();
              scale = {window->windowWidth(), window->windowHeight(), window->drawableWidth(),
                       window->drawableHeight()};
              break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
              setPaused(true);
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
              setPaused(false);
              break;
            default:
              break;
          }
          break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          setPaused(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          setPaused(false);
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat) screenshot = true;
          if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) showStats = !showStats;
          break;
        default:
          break;
      }
      // Also runs while paused, so a key let go in the meantime does not stay down.
      if (options.liveInput) feed.Handle(&e, input, scale);
    }
    if (quit) break;
    if (paused) {
      // Nothing runs while away; edges seen meanwhile must not fire on return.
      input.EndFrame();
      if (options.liveInput) feed.EndFrame();
      // The null leaves the event queued for SDL_PollEvent. The 100 ms limit lets isQuitting be
      // checked even if no event comes.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }

    const Clock::time_point now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // Gets the real frame time; what onFrame returns applies only from the next line on.
    if (options.liveInput) feed.BeginFrame(input, dt);
    if (options.onFrame) dt = options.onFrame(dt);
    // The text lags a frame behind, as this step's figures are added after it has run.
    if (UISystem* ui = world.FindSubsystem<UISystem>())
      ui->SetCornerText(showStats ? figures.Text() : nullptr);
    if (options.beforeStep) options.beforeStep();
    world.Step(dt);
    // The first figure is the time stepped, so a replay shows its recorded time; the second is
    // measured around the step.
    if (Renderer* r = world.FindSubsystem<Renderer>())
      figures.Add(dt * 1000, std::chrono::duration<float, std::milli>(Clock::now() - now).count(),
                  r->stats());
    // Saved before the swap, since the back buffer's content is undefined afterwards.
    if (screenshot) {
      const std::string name = ScreenshotName();
      if (Renderer* r = world.FindSubsystem<Renderer>(); r && r->SaveScreenshot(name))
        Log::Info("screenshot " + name);
    }
    window->SwapBuffers();
    if (options.liveInput) feed.EndFrame();

    // Paused passes never get here, so only stepped frames count.
    if (options.maxFrames > 0 && ++frames >= options.maxFrames) break;
    // Without vsync in effect (software GL, some drivers) an uncapped loop burns a core for
    // frames nobody sees: hold it to 60 unless the game asked for a rate.
    int fps = Application::targetFrameRate();
    if (fps <= 0 && !window->offscreen() && SDL_GL_GetSwapInterval() == 0) fps = 60;
    // The deadline counts from the start of the pass, so work is part of the period: at 60 fps, 5
    // ms of work leaves about 11.7 ms of sleep, and a frame that overran does not sleep.
    if (fps > 0)
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(1.0 / fps)));
  }

  // onStop still has a live window. Pads are closed before their subsystem shuts down, and the
  // window goes last, when its pointer leaves scope.
  if (options.onStop) options.onStop(*window);
  if (sensor) SDL_SensorClose(sensor);
  feed.ClosePads();
  if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  return 0;
}

}  // namespace sw
