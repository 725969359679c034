// Turns SDL events into InputEvents for sw::Input, the same events a recording or the headless
// runner's timeline plays.
//
// Mapping (for the README):
//   keys            SDL key names in lower case: "a".."z", "0".."9", "space", "return",
//                   "escape", "left shift", "up", "down", "left", "right", "f1".."f12", ...
//   back            Escape on desktop; the Android back button also reports "escape"
//   mouse buttons   0 left (also "Fire1"), 1 right, 2 middle; wheel -> scroll (+ away from you)
//   pointer         pixels of the drawable, origin bottom-left (high-density aware)
//   touches         one Touch per finger, pixels from the bottom-left; phases Began, Moved,
//                   Stationary, Ended. The first finger down is also mouse button 0 and the
//                   pointer until it lifts; SDL's own mouse copies of touches are dropped
//   accelerometer   in g, (0, 0, -1) lying flat face up. A device sensor when SDL finds one;
//                   on desktop an emulated tilt:
//                     Shift + Left / Right   roll: x goes to -0.5 / +0.5
//                     Shift + Up / Down      pitch: y goes to +0.5 / -0.5 (top edge down / up)
//                     right mouse drag       tilt by the drag from where the button went down:
//                                            a quarter of the window width (or height) is 0.5 g
//                   releasing returns the device flat; the tilt eases at 3 g per second.
//   gamepads        through SDL's game controller API, plugged in or out at any time: the
//                   left stick is "Horizontal"/"Vertical", the right stick "Mouse X"/"Mouse Y";
//                   buttons by position (see Input's button table); several pads add up
//   F12             (the loop) writes a screenshot PNG into the current directory
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace sw {

struct PixelScale {
  int windowWidth = 1, windowHeight = 1;      // what mouse events are measured in
  int drawableWidth = 1, drawableHeight = 1;  // what the pointer is reported in
};

class SdlInput {
 public:
  // event is a const SDL_Event*.
  void Handle(const void* event, Input& input, const PixelScale& scale);
  // Before the world steps: publishes touches and the (emulated) accelerometer.
  void BeginFrame(Input& input, float dt);
  // After the world's step: ended touches go, the rest become stationary.
  void EndFrame();
  // Closes the gamepads it opened (the destructor does too).
  void ClosePads();
  ~SdlInput() { ClosePads(); }
  SdlInput() = default;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  int padCount() const { return static_cast<int>(pads_.size()); }
  // A device's own accelerometer reading in g, from outside SDL (the browser's motion sensor):
  // as an SDL sensor's, it ends the emulation.
  void SetDeviceAcceleration(const Vector3& g) {
    sensor_ = true;
    sensorG_ = g;
  }
  // The system's back action (a phone browser's back gesture): the back key, pressed at the next
  // frame and let go at the one after.
  void PressBack() { backPending_ = true; }
  // When a real accelerometer reports, the emulation stops.
  bool hasSensor() const { return sensor_; }
  Vector2 tilt() const { return tilt_; }

  // SDL's key name, lower case; the Android back key is "escape". keycode is an SDL_Keycode.
  static std::string KeyName(int keycode);

 private:
  struct Pad {
    int id = -1;             // SDL joystick instance id
    void* handle = nullptr;  // SDL_GameController*, null for a pad we only heard of
    std::array<bool, static_cast<size_t>(PadButton::Count)> buttons{};
    std::array<Vector2, 2> sticks{};
  };
  Pad& PadFor(int id);
  void SetPadButton(Input& input, Pad& pad, PadButton b, bool down);
  void PublishSticks(Input& input);
  void RemovePad(Input& input, int id);

  std::vector<Pad> pads_;
  std::vector<Touch> touches_;
  bool touchesChanged_ = false;
  bool primaryDown_ = false;  // a finger is acting as the mouse
  int primaryFinger_ = 0;
  bool sensor_ = false;
  Vector3 sensorG_{0, 0, -1};
  bool backPending_ = false, backHeld_ = false;
  bool shift_ = false, left_ = false, right_ = false, up_ = false, down_ = false;
  bool dragging_ = false;
  Vector2 dragStart_{0, 0}, dragNow_{0, 0};  // window coordinates, y down
  Vector2 dragRange_{1, 1};
  Vector2 tilt_{0, 0};
};

}  // namespace sw
