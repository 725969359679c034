#include "app/Play.h"

#include "app/Replay.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Bot.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/FlareOcclusion.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/OffscreenContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"

namespace sw {

// The hooks outlive this call, so the draw flag and the sizes are captured by value and not
// through options.
void InstallEngineHooks(const RunOptions& options) {
  RunnerHooks& h = Hooks();
  h.click = [](GameObject& widget, std::string& error) {
    if (widget.world().Get<UISystem>().Click(widget)) return true;
    error = widget.path() + " did not take the click (inactive, not interactable or no button)";
    return false;
  };
  h.pointer = [](GameObject& widget, bool down, std::string& error) {
    UISystem& ui = widget.world().Get<UISystem>();
    if (down ? ui.PointerDown(widget) : ui.PointerUp(widget)) return true;
    error = widget.path() + " has no pointer handler";
    return false;
  };
  h.shot = [](World& world, const std::string& png, int width, int height) {
    return RenderShot(world, png, width, height);
  };
  const bool draw = !options.shotFile.empty() || options.stats;
  int width = options.width, height = options.height;
  h.beforeLoad = [draw, width, height](World& world) {
    world.Get<UISystem>();
    if (!draw) return;
    std::string error;
    // The hook has no result to return, so a failure is only printed and loading goes on.
    if (!PrepareShot(world, width, height, &error))
      std::cerr << "no offscreen renderer for --shot: " << error << "\n";
    InstallFlareOcclusion(world);
  };
}

namespace {

// What a windowed run's frames use. A browser runs the frames after the call that started them
// has returned (the page owns the loop), so all of it lives on the heap, there for the page's
// life.
struct WindowedRun {
  explicit WindowedRun(uint64_t seed) : world(seed) {}
  World world;
  std::unique_ptr<TimelinePlayer> player;
  std::unique_ptr<Dumper> dump;
  std::unique_ptr<InputRecorder> recorder;
  std::shared_ptr<bot::Bot> bot;
  WindowedOptions w;
  int frame = 0, status = 0, every = 0;
  // A replay steps as the runner does: 1/60 s until its lines say otherwise.
  float replayDt = RunOptions{}.dt;
  bool wasPaused = false;
};

}  // namespace

int RunWindowedGame(const PlayOptions& o, bool* noWindow) {
  // A replay brings its own seed and frame count; its input replaces the window's.
  std::unique_ptr<TimelinePlayer> player;
  RunStart start;
  long maxFrames = o.maxFrames;
  uint64_t seed = o.seed;
  // The recorder starts its file afresh: a run cut short would leave half of the recording.
  if (std::error_code ec; !o.record.empty() && !o.replay.empty() &&
                          std::filesystem::equivalent(o.replay, o.record, ec)) {
    std::cerr << "--record: " << o.record << " is the recording being replayed; record into "
              << "another file\n";
    return 2;
  }
  if (!o.replay.empty()) {
    try {
      std::vector<InputEvent> timeline =
          o.replayTimeline ? *o.replayTimeline : ReadInputTimeline(o.replay);
      start = ReadRunStart(timeline);
      player = std::make_unique<TimelinePlayer>(std::move(timeline), o.replay);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 2;
    }
    if (start.found && !seed) seed = start.seed;
    if (start.frames >= 0 && !maxFrames) maxFrames = start.frames;
  }
  if (!seed)
    seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Links go to the desktop's browser (or a new tab of the page's); the headless runner keeps
  // recording them.
  Application::SetServices(MakePlatformServices());
  auto run = std::make_unique<WindowedRun>(seed);
  WindowedRun* r = run.get();
  World& world = r->world;
  world.Get<UISystem>();
  r->player = std::move(player);
  try {
    r->dump = std::make_unique<Dumper>(o.dump);
    if (!o.record.empty()) {
      RunStart head;
      head.seed = seed;
      head.scene = o.scene;
      head.mission = o.mission;
      head.hero = o.hero;
      head.width = o.width;
      head.height = o.height;
      r->recorder = std::make_unique<InputRecorder>(o.record, head);
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  WindowedOptions& w = r->w;
  w.window.width = o.width;
  w.window.height = o.height;
  w.window.fullscreen = o.fullscreen;
  w.maxFrames = maxFrames;
  w.showStats = o.stats;
  w.liveInput = !r->player;
  // The bot plays through the same input a player gives, before the frame is recorded.
  if (o.bot) {
    bot::HumanLimits limits;
    limits.seed = o.seed;
    r->bot = o.humanBot ? std::make_shared<bot::Bot>(limits) : std::make_shared<bot::Bot>();
  }
  // Audio pauses with the game when the window loses focus, and comes back as it was.
  w.onPause = [r](bool paused) {
    if (paused) {
      r->wasPaused = AudioListener::pause();
      AudioListener::SetPause(true);
    } else {
      AudioListener::SetPause(r->wasPaused);
    }
  };
  std::string scene = o.scene;
  InputRecorder* rec = r->recorder.get();
  w.onStart = [&world, scene, rec](Window&) {
    LoadFirstScene(world.Get<SceneManager>(), scene);
    if (std::string error; Hooks().afterLoad && !Hooks().afterLoad(world, error))
      throw std::runtime_error(error);
    if (rec) world.Get<Input>().SetObserver(rec);
  };
  r->every = o.every;
  const float fixedDt = o.dt;
  w.onFrame = [r, rec, fixedDt](float dt) {
    if (fixedDt > 0) dt = fixedDt;
    if (r->frame > 0 && r->every > 0 && r->frame % r->every == 0)
      r->dump->Print(r->world, r->frame, std::cout);
    if (r->bot) r->bot->Frame(r->world);
    if (r->player) {
      auto copy = [rec](const InputEvent& e) {
        if (rec) rec->Copy(e);
      };
      if (!r->player->Apply(r->world, r->frame, r->replayDt, std::cerr, copy)) r->status = 3;
      dt = r->replayDt;
    }
    if (rec) rec->EndFrame(dt);
    ++r->frame;
    return dt;
  };
  try {
    // In a browser this does not return: the page calls the frames from here on.
    const int windowed = RunWindowed(world, w);
    if (windowed != 0) {
      if (noWindow) *noWindow = true;
      return windowed;
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (Input* input = world.FindSubsystem<Input>()) input->SetObserver(nullptr);
  if (r->recorder) {
    r->recorder->Finish();
    if (!r->recorder->ok()) r->status = 4;
  }
  r->dump->Print(world, r->frame, std::cout);  // the last frame's, as the runner prints it
  std::cout.flush();
  if (!r->dump->Report(std::cerr)) r->status = 5;
  return r->status;
}

}  // namespace sw
