#include "engine/platform/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sw {

std::string SdlInput::KeyName(int keycode) {
  if (keycode == SDLK_AC_BACK) return "escape";
  std::string name = SDL_GetKeyName(SDL_Keycode(keycode));
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

void SdlInput::Handle(const void* ev, Input& input, const PixelScale& s) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
  const float sx = float(s.drawableWidth) / float(std::max(1, s.windowWidth));
  const float sy = float(s.drawableHeight) / float(std::max(1, s.windowHeight));
  auto pointer = [&](float x, float y) {
    return Vector2{x * sx, float(s.drawableHeight) - y * sy};
  };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const bool down = e.type == SDL_KEYDOWN;
      if (e.key.repeat) break;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_LSHIFT || k == SDLK_RSHIFT) shift_ = down;
      if (k == SDLK_LEFT) left_ = down;
      if (k == SDLK_RIGHT) right_ = down;
      if (k == SDLK_UP) up_ = down;
      if (k == SDLK_DOWN) down_ = down;
      input.SetKey(KeyName(k), down);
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
      input.SetPointer(pointer(float(e.button.x), float(e.button.y)));
      if (b >= 0) input.SetMouseButton(b, down);
      if (b == 1) {
        dragging_ = down;
        dragStart_ = dragNow_ = {float(e.button.x), float(e.button.y)};
        dragRange_ = {std::max(1.0f, s.windowWidth * 0.25f),
                      std::max(1.0f, s.windowHeight * 0.25f)};
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.SetPointer(pointer(float(e.motion.x), float(e.motion.y)));
      dragNow_ = {float(e.motion.x), float(e.motion.y)};
      break;
    case SDL_MOUSEWHEEL:
      input.AddScroll(e.wheel.preciseY != 0 ? e.wheel.preciseY : float(e.wheel.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = int(e.tfinger.fingerId);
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
        input.SetPointer(p);
        input.SetMouseButton(0, true);
      } else if (primaryDown_ && id == primaryFinger_) {
        input.SetPointer(p);
        if (e.type == SDL_FINGERUP) {
          primaryDown_ = false;
          input.SetMouseButton(0, false);
        }
      }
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
  if (touchesChanged_ || !touches_.empty()) input.SetTouches(touches_);
  touchesChanged_ = false;
  if (sensor_) {
    input.SetAcceleration(sensorG_);
    return;
  }
  Vector2 target{0, 0};
  if (shift_)
    target += Vector2{(right_ ? 0.5f : 0.0f) - (left_ ? 0.5f : 0.0f),
                      (up_ ? 0.5f : 0.0f) - (down_ ? 0.5f : 0.0f)};
  if (dragging_) {
    const Vector2 d = (dragNow_ - dragStart_) / dragRange_ * 0.5f;
    target += Vector2{d.x, -d.y};
  }
  if (glm::length(target) > 0.95f) target *= 0.95f / glm::length(target);
  const Vector2 gap = target - tilt_;
  const float step = 3.0f * std::max(dt, 0.0f);
  tilt_ = glm::length(gap) <= step ? target : tilt_ + gap / glm::length(gap) * step;
  const float z = std::sqrt(std::max(0.0f, 1 - tilt_.x * tilt_.x - tilt_.y * tilt_.y));
  input.SetAcceleration({tilt_.x, tilt_.y, -z});
}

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
