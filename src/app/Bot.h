// The bot behind `--bot`: plays as a player would, through a virtual gamepad (the named move
// axes and buttons) and finger taps on the screen, never by writing the game's state or calling
// its methods. It chooses what to do from a View of the screen (BotView.h), as a player reads
// the screen. Each way of playing is a mode in a file of its own (BotHero.cpp: the hero on
// foot); the bot asks each mode in turn whether the screen is its business this frame.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/BotView.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace sw {
class World;
}  // namespace sw

namespace sw::bot {

// What a player's hands do this frame. Presses and taps last one frame: the next frame lets
// go, so every press is a fresh edge.
class Pad {
 public:
  // The left stick [-1, 1] each way, up and right positive: "Horizontal" and "Vertical".
  void Stick(Vector2 v) { stick_ = v; }
  // A named button ("Punch", "Kick", "Jump"), pressed through its gamepad binding.
  void Press(std::string_view button);
  // A finger on the screen for this frame [px, origin bottom-left].
  void Tap(Vector2 screen);
  // A finger on the middle of a widget that is on screen; false when it is not.
  bool TapWidget(const Widget& widget);
  // A finger held on the screen this frame [px, origin bottom-left]; one not held again next
  // frame lifts. The first frame of a finger is where it goes down.
  void Hold(int finger, Vector2 screen);
  // The device tilted this frame [g] sideways (x) and forward (y); not tilted again, it is flat.
  void Tilt(Vector2 g) { tilt_ = g; }

  // Into the engine's input, once a frame before the step.
  void Apply(World& world);

 private:
  Vector2 stick_{0, 0}, sentStick_{0, 0};
  std::vector<int> pressed_, held_;  // gamepad buttons
  bool tap_ = false, tapHeld_ = false;
  Vector2 tapAt_{0, 0};
  std::vector<Touch> fingers_, down_;  // asked for this frame; on the screen since last frame
  Vector2 tilt_{0, 0}, tilted_{0, 0};
};

class Mode {
 public:
  virtual ~Mode() = default;
  // True when this mode plays this frame; the first mode that wants the frame gets it.
  virtual bool Frame(const View& view, Pad& pad) = 0;
};

std::unique_ptr<Mode> MakePanelsMode();  // taps through the briefing
std::unique_ptr<Mode> MakeHeroMode();    // the hero on foot: walk, punch and kick
std::unique_ptr<Mode> MakeJetMode();     // the jet: tilt to steer, stick for throttle, hold GUN

class Bot {
 public:
  Bot();
  // Looks at the screen and sets this frame's input.
  void Frame(World& world);

 private:
  View view_;
  Pad pad_;
  std::vector<std::unique_ptr<Mode>> modes_;
};

}  // namespace sw::bot
