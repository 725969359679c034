// The real-time loop of the windowed game: SDL events -> Input, one World::Step per frame with
// the real frame time (the world caps how much game time a long frame may run), render, swap.
// Losing focus or being minimised pauses: onPause(true) (the app pauses audio there), no
// world steps until focus returns, then onPause(false). F12 writes a screenshot PNG into the
// current directory; F3 shows or hides the frame figures (frame time, the CPU time of the world
// step and of building the 3D frame, draw calls, triangles). Application::targetFrameRate()
// caps the rate by sleeping. In a browser the page drives the frames (one per animation frame)
// and RunWindowed does not return: what the options and the world hold must outlive the call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/Window.h"

namespace sw {

class World;

struct WindowedOptions {
  WindowOptions window;
  std::function<void(bool paused)> onPause;
  // Sees each SDL event (a const SDL_Event*) before the game; returning true swallows it.
  std::function<bool(const void* sdlEvent)> onEvent;
  // Once the window exists and the renderer is attached (the GUI backend starts here).
  std::function<void(Window&)> onStart;
  // Every frame after the window's events are read, before the world steps (a bot's input).
  std::function<void()> beforeStep;
  // Just before the window closes.
  std::function<void(Window&)> onStop;
  // Each frame after the window's input reached the world, just before the step: sees the real
  // frame time and returns the one to step (a replay steps its recorded times).
  std::function<float(float dt)> onFrame;
  // false: the window's keys, pointer, touches and pads do not reach the world (a replay feeds
  // it instead).
  bool liveInput = true;
  int64_t maxFrames = 0;   // stop after this many frames (smoke tests); 0: until quit
  bool showStats = false;  // start with the frame figures shown (F3 toggles them)
};

// Returns the process exit code: 0 after a normal quit, 1 when no window could be opened.
int RunWindowed(World& world, const WindowedOptions& options = {});

}  // namespace sw
