// Input state for one frame: keys, named buttons, the pointer, touches and the accelerometer.
// The window feeds it from SDL events; the headless runner feeds it from its input timeline;
// both go through the same calls below, so scripted input behaves exactly like a player's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
};

class Input {
 public:
  static Input& Get();  // the process-wide state (one player, one device)

  // --- queries (game code)
  static bool GetKey(std::string_view key);
  static bool GetKeyDown(std::string_view key);
  static bool GetKeyUp(std::string_view key);
  static bool BackPressed() { return GetKeyDown("escape"); }
  // "Fire1" is the primary pointer / left mouse button.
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
  // Named axes set by devices or scripts ("Horizontal", "Vertical"); 0 when unknown.
  static float GetAxis(std::string_view axis);

  // --- feeding (window, runner)
  void SetKey(std::string_view key, bool down);
  void SetMouseButton(int button, bool down);
  void SetPointer(Vector2 pixelsBottomLeft);
  void AddScroll(float amount) { scroll_ += amount; }
  void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
  void SetAcceleration(const Vector3& g) { acceleration_ = g; }
  void SetAxis(std::string_view axis, float value);
  // Call once per frame after the game has read the input: clears the edges of this frame.
  void EndFrame();
  // Forget everything (new run, tests).
  void Reset();

 private:
  struct KeyState {
    std::string name;
    bool held = false, down = false, up = false;
  };
  struct AxisState {
    std::string name;
    float value = 0;
  };
  KeyState* FindKey(std::string_view key);
  const KeyState* FindKey(std::string_view key) const;
  std::vector<KeyState> keys_;
  std::array<KeyState, 3> mouse_{};
  std::vector<AxisState> axes_;
  std::vector<Touch> touches_;
  Vector2 pointer_{0, 0};
  Vector2 pointerDelta_{0, 0};
  bool pointerKnown_ = false;  // the first pointer position sets no delta
  float scroll_ = 0;
  Vector3 acceleration_{0, 0, -1};
};

}  // namespace sw
