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
#include "engine/render/OffscreenContext.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"

namespace sw {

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
    if (!PrepareShot(world, width, height, &error))
      std::cerr << "no offscreen renderer for --shot: " << error << "\n";
    InstallFlareOcclusion(world);
  };
}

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
  // Links go to the desktop's browser; the headless runner keeps recording them.
  Application::SetServices(MakeDesktopServices());
  World world(seed);
  world.Get<UISystem>();
  std::unique_ptr<Dumper> dump;
  std::unique_ptr<InputRecorder> recorder;
  try {
    dump = std::make_unique<Dumper>(o.dump);
    if (!o.record.empty()) {
      RunStart head;
      head.seed = seed;
      head.scene = o.scene;
      head.mission = o.mission;
      head.hero = o.hero;
      head.width = o.width;
      head.height = o.height;
      recorder = std::make_unique<InputRecorder>(o.record, head);
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 2;
  }
  WindowedOptions w;
  w.window.width = o.width;
  w.window.height = o.height;
  w.window.fullscreen = o.fullscreen;
  w.maxFrames = maxFrames;
  w.showStats = o.stats;
  w.liveInput = !player;
  // The bot plays through the same input a player gives, before the frame is recorded.
  auto bot = o.bot ? std::make_shared<bot::Bot>() : nullptr;
  // Audio pauses with the game when the window loses focus, and comes back as it was.
  auto wasPaused = std::make_shared<bool>(false);
  w.onPause = [wasPaused](bool paused) {
    if (paused) {
      *wasPaused = AudioListener::pause();
      AudioListener::SetPause(true);
    } else {
      AudioListener::SetPause(*wasPaused);
    }
  };
  std::string scene = o.scene;
  InputRecorder* rec = recorder.get();
  w.onStart = [&world, scene, rec](Window&) {
    LoadFirstScene(world.Get<SceneManager>(), scene);
    if (std::string error; Hooks().afterLoad && !Hooks().afterLoad(world, error))
      throw std::runtime_error(error);
    if (rec) world.Get<Input>().SetObserver(rec);
  };
  int frame = 0, status = 0;
  const int every = o.every;
  // A replay steps as the runner does: 1/60 s until its lines say otherwise.
  float replayDt = RunOptions{}.dt;
  w.onFrame = [&](float dt) {
    if (frame > 0 && every > 0 && frame % every == 0) dump->Print(world, frame, std::cout);
    if (bot) bot->Frame(world);
    if (player) {
      auto copy = [rec](const InputEvent& e) {
        if (rec) rec->Copy(e.line);
      };
      if (!player->Apply(world, frame, replayDt, std::cerr, copy)) status = 3;
      dt = replayDt;
    }
    if (rec) rec->EndFrame(dt);
    ++frame;
    return dt;
  };
  try {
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
  if (recorder) {
    recorder->Finish();
    if (!recorder->ok()) status = 4;
  }
  dump->Print(world, frame, std::cout);  // the last frame's, as the runner prints it
  std::cout.flush();
  if (!dump->Report(std::cerr)) status = 5;
  return status;
}

}  // namespace sw
