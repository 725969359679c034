// Wiring of the presentation layers into the command line: the runner's clicks and
// screenshots, and the windowed game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/Runner.h"

namespace sw {

// Connects the runner's hooks to the user interface and the offscreen renderer.
void InstallEngineHooks(const RunOptions& options);

struct PlayOptions {
  std::string scene = "0";  // build index or file
  bool fullscreen = false;
  int width = 1280, height = 720;
  uint64_t seed = 0;           // 0: from the clock
  long maxFrames = 0;          // smoke tests: stop after this many frames
  bool stats = false;          // frame figures shown from the start (F3 toggles them)
  int mission = 0, hero = -1;  // as chosen on the command line, for a recording's head line
  std::string record;          // write the run's input here (runner format)
  std::string replay;          // play this recording instead of the window's input
  std::optional<std::vector<InputEvent>> replayTimeline;  // replay as already read, if it was
  std::vector<std::string> dump;  // as the runner's --dump, printed to stdout
  int every = 0;                  // dump every K frames (0: only at the end)
  bool bot = false;               // a bot plays (see Bot.h)
  bool humanBot = false;          // the bot plays with a person's limits
  float dt = 0;  // [s] game time each frame steps; 0: the real frame time (else a run repeats)
};

// Opens the window and plays until quit. Returns the exit status; noWindow (optional) is set
// when no window could be opened, as opposed to a scene or a file that failed in one.
int RunWindowedGame(const PlayOptions& options, bool* noWindow = nullptr);

}  // namespace sw
