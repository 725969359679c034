// One piece of input from outside the game, in the one form every source and sink of input
// shares: the window's event pump and the bot produce events, the world's Input applies them,
// a recording writes them as JSON lines and a replay or the headless runner reads them back.
// The kinds, their fields and how each is read, written and applied live in one table
// (InputEvent.cpp); the README's timeline table is checked against it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace sw {

enum class InputKind : uint8_t {
  // Device input: what a player's hands do; Input applies it.
  Key,
  Pointer,
  Mouse,
  Scroll,
  Touches,
  Pad,
  Stick,
  Accel,
  Axis,
  // Reaching into the scene by object path: the harness applies it (tests, bug reports).
  Click,
  Press,
  Call,
  Set,
  // About the run itself: the frame time, a recording's head and its end.
  Dt,
  Seed,
  End,
  Count
};

// Who applies a kind.
enum class InputSource : uint8_t { Device, Harness, Run };

struct InputEvent {
  InputKind kind = InputKind::Key;
  int frame = 0;
  int lineNo = 0;  // in the file it was read from, for messages; 0 when not read from one
  // key and axis names; the object path of click, press and call; "PATH:Component.field" of
  // set; the scene of a seed line
  std::string text;
  std::string method;      // call
  std::string json;        // call's arg and set's value as JSON text; "" when a call has none
  bool down = true;        // key, mouse, pad, press; a pointer's primary button when hasDown
  bool hasDown = false;    // pointer
  int index = 0;           // mouse button 0-2, pad button, stick 0-1
  Vector3 value{0, 0, 0};  // pointer and stick [x, y]; accel [x, y, z]; axis, scroll, dt in x
  std::vector<Touch> touches;
  uint64_t seed = 1;                                  // seed line
  int mission = 0, hero = -1, width = 0, height = 0;  // seed line; 0 / -1: not said

  bool operator==(const InputEvent&) const = default;
};

struct InputKindInfo {
  InputKind kind;
  std::string_view name;  // the line's action key
  InputSource source;
  std::string_view example;  // a line of this kind
  std::string_view effect;   // what it does, as the README says it
};

// Every kind, in InputKind order.
std::span<const InputKindInfo> InputKinds();
const InputKindInfo& KindInfo(InputKind kind);

// Reads one JSON line into out; false with error saying what is wrong (the caller adds the
// file and line). Checks the line's shape: one action, the right types, frame from 0 to
// 2^31 - 1, values nested at most 16 levels.
bool ReadInputLine(std::string_view line, InputEvent& out, std::string& error);
// The event as one JSON line (no newline) that ReadInputLine reads back to the same event.
std::string WriteInputLine(const InputEvent& e);
// Device kinds into the input (false for the others, which their caller applies).
bool ApplyInput(const InputEvent& e, Input& input);

// Device events as the window, the bot and the input itself make them.
InputEvent KeyEvent(std::string_view key, bool down);
InputEvent MouseEvent(int button, bool down);
InputEvent PointerEvent(Vector2 pixelsBottomLeft);
InputEvent ScrollEvent(float amount);
InputEvent TouchesEvent(const std::vector<Touch>& touches);
InputEvent PadEvent(PadButton b, bool down);
InputEvent StickEvent(PadStick s, Vector2 value);
InputEvent AccelEvent(const Vector3& g);

}  // namespace sw
