// Input state for one frame: keys, named buttons, the pointer, touches, gamepads and the
// accelerometer. Each world owns one (a subsystem, so the world clears the frame's edges at the
// end of its step). The window feeds it from SDL events; the headless runner feeds it from its
// input timeline; both go through the same calls below, so scripted input behaves exactly like
// a player's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace sw {

// Keys by name: "a".."z", "0".."9", "space", "return", "escape", "left shift", "up", "down",
// "left", "right", "tab", "backspace", "f1".."f12" (lower case, as the window reports them).
// The back key is "escape" on desktop and the Android back button on phones.
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;  // pixels, origin bottom-left
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  bool operator==(const Touch&) const = default;
};

// Gamepad buttons by position, whatever the pad prints on them. The triggers count as buttons
// once pulled past half way.
enum class PadButton : uint8_t {
  South,
  East,
  West,
  North,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  LeftStick,
  RightStick,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftTrigger,
  RightTrigger,
  Count
};
enum class PadStick : uint8_t { Left, Right };

// One named button and everything that presses it. Touch entries name the on-screen buttons of
// the touch controls ("Jump"); kFirstFinger is the first finger on the screen.
struct ButtonBinding {
  std::string_view name;
  std::vector<std::string_view> keys;
  std::vector<int> mouseButtons;  // 0 left, 1 right, 2 middle
  std::vector<std::string_view> touch;
  std::vector<PadButton> pad;
};

struct InputEvent;

// Sees the device input a world is fed, in order, as events (a recording of a played run).
// Calls made by components during the step (the touch kit's buttons) are not device input and
// not shown.
class InputObserver {
 public:
  virtual ~InputObserver() = default;
  virtual void Seen(const InputEvent& e) = 0;
};

class Input final : public Subsystem {
 public:
  static constexpr std::string_view kFirstFinger = "first finger";
  static constexpr float kStickDeadZone = 0.2f;  // [0, 1] of a stick's travel that reads 0
  // Look axes from the right stick, held full over; "Mouse X" is a per-frame amount.
  static constexpr float kStickLookPerSecond = 30;

  explicit Input(World& world) : world_(world) {}
  // Runs after every other subsystem: the frame's edges are cleared last.
  int order() const override { return 10000; }
  void EndFrame() override;
  // What is held while a scene loads must not act in the new one: a press of the back key
  // that took the player back must not also open the menu's exit dialog.
  void SceneLoaded() override { Latch(); }

  // The current world's input, created on first use (feeding: window, runner, tests).
  static Input& Get();
  // The named buttons, one row each.
  static const std::vector<ButtonBinding>& buttons();
  static std::string_view PadButtonName(PadButton b);

  // --- queries (game code); with no world they read as nothing pressed
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool BackPressed() { return GetButtonDown("Cancel"); }
  static bool GetButton(std::string_view button);
  static bool GetButtonDown(std::string_view button);
  static bool GetButtonUp(std::string_view button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();  // pixels, origin bottom-left
  static Vector2 mouseDelta();     // pixels moved this frame
  static float mouseScroll();
  static const std::vector<Touch>& touches();
  static int touchCount() { return static_cast<int>(touches().size()); }
  static Vector3 acceleration();  // in g; (0, 0, -1) lying flat face up
  // Named axes ("Horizontal", "Vertical", "Mouse X", "Mouse Y"): a value a script set wins while
  // it is non-zero, then the larger of the gamepad sticks and the keys; 0 when unknown.
  static float GetAxis(std::string_view axis);
  static bool GetPadButton(PadButton b);

  // --- feeding (window, runner)
  void SetKey(std::string_view key, bool down);
  void SetMouseButton(int button, bool down);
  void SetPointer(Vector2 pixelsBottomLeft);
  void AddScroll(float amount);
  void SetTouches(std::vector<Touch> touches);
  void SetAcceleration(const Vector3& g);
  void SetAxis(std::string_view axis, float value);
  // An on-screen button of the touch controls, by name; the touch kit reports it each frame.
  void SetTouchButton(std::string_view name, bool down);
  void SetPadButton(PadButton b, bool down);
  // [-1, 1] each way, up and right positive.
  void SetPadStick(PadStick s, Vector2 value);
  // Forget everything (new run, tests).
  void Reset();
  // null: nobody. Not owned.
  void SetObserver(InputObserver* observer) { observer_ = observer; }
  // Everything held now stops counting until it is let go.
  void Latch();
  // The same for one named button: whoever reads it first this frame (an overlay on top)
  // keeps the press, and nothing below sees it until it is let go and pressed anew.
  static void ConsumeButton(std::string_view button);

 private:
  struct KeyState {
    std::string name;
    bool held = false, down = false, up = false;
    bool latched = false;  // held since before a scene load: reads as up until released
    bool pressed() const { return held && !latched; }
  };
  struct AxisState {
    std::string name;
    float value = 0;
  };
  static const Input* Current();
  static const KeyState* Find(const std::vector<KeyState>& list, std::string_view name);
  static void Set(KeyState& k, bool down);
  static void SetNamed(std::vector<KeyState>& list, std::string_view name, bool down);
  static void ClearEdges(KeyState& k) { k.down = k.up = false; }
  static void LatchOne(KeyState& k) {
    k.latched = k.latched || k.held;
    k.down = k.up = false;
  }
  template <class Edge>
  bool AnySource(const ButtonBinding& b, Edge edge) const;
  float StickAxis(std::string_view axis) const;

  World& world_;
  std::vector<KeyState> keys_;
  std::array<KeyState, 3> mouse_{};
  std::vector<KeyState> touchButtons_;
  std::array<KeyState, static_cast<size_t>(PadButton::Count)> pad_{};
  std::array<Vector2, 2> sticks_{};
  std::vector<AxisState> axes_;
  std::vector<Touch> touches_;
  std::vector<int> latchedFingers_;
  Vector2 pointer_{0, 0};
  Vector2 pointerDelta_{0, 0};
  bool pointerKnown_ = false;  // the first pointer position sets no delta
  float scroll_ = 0;
  Vector3 acceleration_{0, 0, -1};
  InputObserver* observer_ = nullptr;
};

}  // namespace sw
