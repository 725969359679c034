/*
 * Translates SDL events into the engine's input events and keeps the state needed between them:
 * open pads, live touches, held tilt keys and the right-button drag. Handle applies keys, mouse
 * and pad changes as they arrive, but stores touches and sensor readings. BeginFrame publishes
 * those once per frame, or a tilt emulated from keys and drag while no sensor has reported.
 * EndFrame then ages the touches, so a frame runs Handle for its events, BeginFrame, the world's
 * step, EndFrame.
 */
#include "engine/platform/SdlInput.h"

#include "engine/input/InputEvent.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sw {

namespace {

// Buttons not listed give Count, which SetPadButton drops.
PadButton FromSdl(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return PadButton::Count;
  }
}

// A trigger counts as pressed past half way and let go below 40 %, so a trembling finger near
// the threshold does not fire twice.
constexpr float kTriggerPress = 0.5f, kTriggerRelease = 0.4f;

}  // namespace

// Clearing the list lets this run twice: Loop closes the pads before it quits SDL's controller
// subsystem, and the destructor calls it again.
void SdlInput::ClosePads() {
  for (Pad& p : pads_)
    if (p.handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.handle));
  pads_.clear();
}

// An unknown id gets an entry without a handle. The push_back may move the pads, so a reference
// from an earlier call must not be kept across this one.
SdlInput::Pad& SdlInput::PadFor(int id) {
  for (Pad& p : pads_)
    if (p.id == id) return p;
  pads_.push_back(Pad{id});
  return pads_.back();
}

// pad must be an element of pads_, because the loop reads its new state back from there. If two
// pads hold South and one lets go, any stays true and the button remains down.
void SdlInput::SetPadButton(Input& input, Pad& pad, PadButton b, bool down) {
  if (b >= PadButton::Count) return;
  pad.buttons[static_cast<size_t>(b)] = down;
  bool any = false;
  for (const Pad& p : pads_) any = any || p.buttons[static_cast<size_t>(b)];
  ApplyInput(PadEvent(b, any), input);
}

// For each side the stick pushed farthest wins; they are not summed: (0.3, 0) and (0, 0.8) give
// (0, 0.8). Without pads it sends zero, which recentres the sticks after the last pad is removed.
void SdlInput::PublishSticks(Input& input) {
  for (size_t s = 0; s < 2; ++s) {
    Vector2 v{0, 0};
    for (const Pad& p : pads_)
      if (glm::length(p.sticks[s]) > glm::length(v)) v = p.sticks[s];
    ApplyInput(StickEvent(s == 0 ? PadStick::Left : PadStick::Right, v), input);
  }
}

void SdlInput::RemovePad(Input& input, int id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  if (it == pads_.end()) return;
  if (it->handle) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->handle));
  // What the pad held is let go, so nothing stays pressed after it is unplugged.
  Pad gone = *it;
  // Erased before the merge below, so the pad's own buttons no longer count; one that another pad
  // also holds is sent as still down.
  pads_.erase(it);
  for (size_t b = 0; b < gone.buttons.size(); ++b)
    if (gone.buttons[b]) {
      bool any = false;
      for (const Pad& p : pads_) any = any || p.buttons[b];
      ApplyInput(PadEvent(static_cast<PadButton>(b), any), input);
    }
  PublishSticks(input);
}

std::string SdlInput::KeyName(int keycode) {
  if (keycode == SDLK_AC_BACK) return "escape";
  std::string name = SDL_GetKeyName(SDL_Keycode(keycode));
  // The cast matters for bytes above 127 in a name: tolower is undefined for negative values other
  // than EOF.
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void SdlInput::Handle(const void* ev, Input& input, const PixelScale& s) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
  const float sx = float(s.drawableWidth) / float(std::max(1, s.windowWidth));
  const float sy = float(s.drawableHeight) / float(std::max(1, s.windowHeight));
  // Scales to drawable pixels and flips y: with a drawable height of 1200 and sy = 2, a mouse y of
  // 100 becomes 1200 - 200 = 1000.
  auto pointer = [&](float x, float y) {
    return Vector2{x * sx, float(s.drawableHeight) - y * sy};
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.repeat) break;
      const SDL_Keycode k = e.key.keysym.sym;
      // Remembered for the emulated tilt in BeginFrame; the keys still go out as ordinary key
      // events.
      if (k == SDLK_LSHIFT || k == SDLK_RSHIFT) shift_ = down;
      if (k == SDLK_LEFT) left_ = down;
      if (k == SDLK_RIGHT) right_ = down;
      if (k == SDLK_UP) up_ = down;
      if (k == SDLK_DOWN) down_ = down;
      ApplyInput(KeyEvent(KeyName(k), down), input);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL's copies of touches: the primary finger drives the mouse below, on every platform
      // and whatever SDL's hints say.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
      // The pointer goes first, so the button change is applied at the place where it happened.
      ApplyInput(PointerEvent(pointer(float(e.button.x), float(e.button.y))), input);
      if (b >= 0) ApplyInput(MouseEvent(b, down), input);
      if (b == 1) {
        dragging_ = down;
        dragStart_ = dragNow_ = {float(e.button.x), float(e.button.y)};
        // A quarter of the window, 200 for a width of 800, and at least 1 because BeginFrame
        // divides by it.
        dragRange_ = {std::max(1.0f, s.windowWidth * 0.25f),
                      std::max(1.0f, s.windowHeight * 0.25f)};
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      ApplyInput(PointerEvent(pointer(float(e.motion.x), float(e.motion.y))), input);
      dragNow_ = {float(e.motion.x), float(e.motion.y)};
      break;
    case SDL_MOUSEWHEEL:
      ApplyInput(ScrollEvent(e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y)), input);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = int(e.tfinger.fingerId);
      // SDL's finger coordinates are fractions of the window with y down, so they scale directly
      // by the drawable size.
      const Vector2 p{e.tfinger.x * s.drawableWidth, (1 - e.tfinger.y) * s.drawableHeight};
      auto it = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& t) { return t.fingerId == id; });
      if (e.type == SDL_FINGERDOWN) {
        if (it == touches_.end()) {
          touches_.push_back({});
          it = touches_.end() - 1;
        }
        *it = Touch{id, p, {0, 0}, TouchPhase::Began};
      } else if (it != touches_.end()) {
        // Several motions within one frame add up here; EndFrame resets the sum.
        it->deltaPosition += p - it->position;
        it->position = p;
        if (e.type == SDL_FINGERUP)
          it->phase = TouchPhase::Ended;
        else if (it->phase != TouchPhase::Began)
          it->phase = TouchPhase::Moved;
      }
      touchesChanged_ = true;
      // The first finger down, until it lifts, is also the mouse's left button and the pointer.
      if (e.type == SDL_FINGERDOWN && !primaryDown_) {
        primaryDown_ = true;
        primaryFinger_ = id;
        ApplyInput(PointerEvent(p), input);
        ApplyInput(MouseEvent(0, true), input);
      } else if (primaryDown_ && id == primaryFinger_) {
        ApplyInput(PointerEvent(p), input);
        if (e.type == SDL_FINGERUP) {
          // A finger still down does not take over as the mouse; the next one to come down does.
          primaryDown_ = false;
          ApplyInput(MouseEvent(0, false), input);
        }
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Also sent at start for pads already plugged in; which is the device index here.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) break;
      // Later button, axis and removal events name the pad by this instance id, not by the device
      // index.
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      Pad& pad = PadFor(id);
      if (pad.handle)
        SDL_GameControllerClose(c);  // the same pad announced twice
      else
        pad.handle = c;
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      RemovePad(input, e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      SetPadButton(input, PadFor(e.cbutton.which), FromSdl(e.cbutton.button),
                   e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      Pad& pad = PadFor(e.caxis.which);
      // SDL's range is -32768 to 32767, so the lowest value would fall just below -1 without the
      // clamp.
      const float v = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
      switch (e.caxis.axis) {
        // SDL's sticks read positive downwards; the game's axes are positive up.
        case SDL_CONTROLLER_AXIS_LEFTX:
          pad.sticks[0].x = v;
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          pad.sticks[0].y = -v;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          pad.sticks[1].x = v;
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          pad.sticks[1].y = -v;
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          const PadButton b = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                  ? PadButton::LeftTrigger
                                  : PadButton::RightTrigger;
          // A pull to 0.52 presses, easing back to 0.45 changes nothing, and 0.39 releases.
          const bool held = pad.buttons[static_cast<size_t>(b)];
          if (!held && v >= kTriggerPress) SetPadButton(input, pad, b, true);
          if (held && v < kTriggerRelease) SetPadButton(input, pad, b, false);
          break;
        }
        default:
          break;
      }
      PublishSticks(input);
      break;
    }
    case SDL_SENSORUPDATE: {
      SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
      if (!sensor || SDL_SensorGetType(sensor) != SDL_SENSOR_ACCEL) break;
      // SDL reports the reaction to gravity in m/s^2 (+z up out of the screen when flat);
      // the game wants the pull of gravity in g.
      sensor_ = true;
      sensorG_ = -Vector3{e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]} /
                 float(SDL_STANDARD_GRAVITY);
      break;
    }
    default:
      break;
  }
}

void SdlInput::BeginFrame(Input& input, float dt) {
  // A back action has no release of its own, so it spans two frames: escape down, then up. Testing
  // backHeld_ first makes a PressBack that arrives during the hold wait one more frame and count
  // as a new press.
  if (backHeld_) {
    ApplyInput(KeyEvent("escape", false), input);
    backHeld_ = false;
  } else if (backPending_) {
    ApplyInput(KeyEvent("escape", true), input);
    backHeld_ = true;
    backPending_ = false;
  }
  // touchesChanged_ lets one empty list go out after the last finger is gone.
  if (touchesChanged_ || !touches_.empty()) ApplyInput(TouchesEvent(touches_), input);
  touchesChanged_ = false;
  if (sensor_) {
    ApplyInput(AccelEvent(sensorG_), input);
    return;
  }
  Vector2 target{0, 0};
  if (shift_)
    target += Vector2{(right_ ? 0.5f : 0.0f) - (left_ ? 0.5f : 0.0f),
                      (up_ ? 0.5f : 0.0f) - (down_ ? 0.5f : 0.0f)};
  if (dragging_) {
    // Dragging 100 to the right with a range of 200 gives 100 / 200 * 0.5 = 0.25 g; y is negated
    // below because window coordinates grow downwards.
    const Vector2 d = (dragNow_ - dragStart_) / dragRange_ * 0.5f;
    target += Vector2{d.x, -d.y};
  }
  // Keys and drag together can reach (1, 0) or more; the cap of 0.95 keeps the length below 1, so
  // z stays at about -0.31 or beyond.
  if (glm::length(target) > 0.95f) target *= 0.95f / glm::length(target);
  const Vector2 gap = target - tilt_;
  const float step = 3.0f * std::max(dt, 0.0f);
  // At 60 frames per second a step is 0.05, so reaching 0.5 takes about ten frames. The <= also
  // catches a zero gap, which the division could not handle.
  tilt_ = glm::length(gap) <= step ? target : tilt_ + gap / glm::length(gap) * step;
  // z completes a vector of length 1, so the emulated pull stays at 1 g whatever the tilt.
  const float z = std::sqrt(std::max(0.0f, 1 - tilt_.x * tilt_.x - tilt_.y * tilt_.y));
  ApplyInput(AccelEvent({tilt_.x, tilt_.y, -z}), input);
}

// The paused loop calls this without BeginFrame: a touch that ended meanwhile is dropped, and the
// next BeginFrame publishes the list without it.
void SdlInput::EndFrame() {
  if (!touches_.empty()) touchesChanged_ = true;  // next frame publishes the new phases
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

}  // namespace sw
