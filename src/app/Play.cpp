#include "app/Play.h"

#include <chrono>
#include <iostream>

#include "app/Bot.h"
#include "engine/audio/AudioListener.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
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
  };
}

int RunWindowedGame(const PlayOptions& o) {
  uint64_t seed =
      o.seed ? o.seed
             : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Links go to the desktop's browser; the headless runner keeps recording them.
  Application::SetServices(MakeDesktopServices());
  World world(seed);
  world.Get<UISystem>();
  WindowedOptions w;
  w.window.width = o.width;
  w.window.height = o.height;
  w.window.fullscreen = o.fullscreen;
  w.maxFrames = o.maxFrames;
  w.showStats = o.stats;
  auto player = o.bot ? std::make_shared<bot::Bot>() : nullptr;
  if (player) w.beforeStep = [player, &world] { player->Frame(world); };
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
  w.onStart = [&world, scene](Window&) {
    auto& scenes = world.Get<SceneManager>();
    bool isIndex = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
    if (isIndex)
      scenes.LoadNow(std::stoi(scene));
    else
      scenes.LoadFileNow(scene);
  };
  try {
    return RunWindowed(world, w);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}

}  // namespace sw
