// The bot behind `--bot`: plays as a player would, through a virtual gamepad (the named move
// axes and buttons) and finger taps on the screen, never by writing the game's state or calling
// its methods. It chooses what to do from a View of the screen (BotView.h), as a player reads
// the screen. Each way of playing is a mode in a file of its own (BotHero.cpp: the hero on
// foot); the bot asks each mode in turn whether the screen is its business this frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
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

  // What the hands were asked to do this frame, before it reaches the device: the human-limited
  // bot holds it back, thins it out and shakes it (see HumanHands) before it is applied.
  struct Intent {
    Vector2 stick{0, 0};
    std::vector<int> pressed;  // gamepad buttons
    bool tap = false;
    Vector2 tapAt{0, 0};
    std::vector<Touch> fingers;
    Vector2 tilt{0, 0};
  };
  Intent TakeIntent();
  void SetIntent(Intent intent);

 private:
  Vector2 stick_{0, 0}, sentStick_{0, 0};
  std::vector<int> pressed_, held_;  // gamepad buttons
  bool tap_ = false, tapHeld_ = false;
  Vector2 tapAt_{0, 0};
  std::vector<Touch> fingers_, down_;  // asked for this frame; on the screen since last frame
  Vector2 tilt_{0, 0}, tilted_{0, 0};
};

// The limits of a person's hands and eyes, for the human-limited bot (`--bot human`).
struct HumanLimits {
  float reaction = 0.25f;    // [s] from what the screen shows to the hands acting on it
  float tapsPerSecond = 5;   // presses and taps, at most
  float aimError = 0.025f;   // [share of the screen's height] spread of a tap round its mark
  float tiltError = 0.08f;   // [g] wobble of a held tilt
  float stickError = 0.12f;  // [share of the travel] wobble of a held stick
  uint64_t seed = 1;         // of the wobble, so a run repeats
};

class Mode {
 public:
  virtual ~Mode() = default;
  // True when this mode plays this frame; the first mode that wants the frame gets it.
  virtual bool Frame(const View& view, Pad& pad) = 0;
};

std::unique_ptr<Mode> MakePanelsMode();  // taps through the briefing
std::unique_ptr<Mode> MakeHeroMode();    // the hero on foot: walk, punch and kick
// The jet: tilt to steer, stick for throttle, hold GUN. With screenOnly, a target off the
// screen is found by the arrow at the screen's edge, not by where it is in the world.
std::unique_ptr<Mode> MakeJetMode(bool screenOnly = false);

// Between a mode's intent and the device: the intent of `reaction` ago acts now, presses and
// taps beyond the rate are dropped, and taps, tilt and stick wobble as a hand's do.
class HumanHands {
 public:
  explicit HumanHands(const HumanLimits& limits);
  Pad::Intent Pass(Pad::Intent now, float dt, Vector2 screen);

 private:
  float Gauss();
  HumanLimits limits_;
  std::vector<Pad::Intent> queue_;  // ring of the last intents, oldest at head_
  size_t head_ = 0;
  float lastPress_ = -10, clock_ = 0;             // [s]
  std::vector<int> fingersDown_;                  // finger ids held in the last intent passed on
  std::vector<std::pair<int, Vector2>> offsets_;  // [px] each held finger's miss
  Vector2 tiltWobble_{0, 0}, stickWobble_{0, 0};
  uint64_t state_;
};

class Bot {
 public:
  Bot();
  // The human-limited bot: the same modes, seeing only the screen, through HumanHands.
  explicit Bot(const HumanLimits& limits);
  // Looks at the screen and sets this frame's input.
  void Frame(World& world);

 private:
  View view_;
  Pad pad_;
  std::vector<std::unique_ptr<Mode>> modes_;
  std::unique_ptr<HumanHands> hands_;
};

}  // namespace sw::bot
