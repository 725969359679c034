#include "engine/input/Input.h"

#include <algorithm>
#include <utility>

namespace sw {

namespace {

constexpr float kMouseAxisPerPixel = 0.1f;

// Keyboard half of the movement axes: -1, 0 or 1 from a pair of keys on each side.
float KeyPairAxis(std::string_view neg1, std::string_view neg2, std::string_view pos1,
                  std::string_view pos2) {
  float v = 0;
  if (Input::GetKey(neg1) || Input::GetKey(neg2)) v -= 1;
  if (Input::GetKey(pos1) || Input::GetKey(pos2)) v += 1;
  return v;
}

bool TouchBegan(const std::vector<Touch>& t) {
  return !t.empty() && t.front().phase == TouchPhase::Began;
}
bool TouchHeld(const std::vector<Touch>& t) {
  return !t.empty() && t.front().phase != TouchPhase::Ended &&
         t.front().phase != TouchPhase::Canceled;
}
bool TouchEnded(const std::vector<Touch>& t) {
  return !t.empty() &&
         (t.front().phase == TouchPhase::Ended || t.front().phase == TouchPhase::Canceled);
}

}  // namespace

Input& Input::Get() {
  static Input input;
  return input;
}

Input::KeyState* Input::FindKey(std::string_view key) {
  for (KeyState& k : keys_)
    if (k.name == key) return &k;
  return nullptr;
}

const Input::KeyState* Input::FindKey(std::string_view key) const {
  for (const KeyState& k : keys_)
    if (k.name == key) return &k;
  return nullptr;
}

bool Input::GetKey(std::string_view key) {
  const KeyState* k = std::as_const(Get()).FindKey(key);
  return k && k->held;
}

bool Input::GetKeyDown(std::string_view key) {
  const KeyState* k = std::as_const(Get()).FindKey(key);
  return k && k->down;
}

bool Input::GetKeyUp(std::string_view key) {
  const KeyState* k = std::as_const(Get()).FindKey(key);
  return k && k->up;
}

bool Input::GetButton(std::string_view button) {
  const Input& in = Get();
  if (button == "Fire1") return GetMouseButton(0) || TouchHeld(in.touches_) || GetKey("left ctrl");
  if (button == "Fire2") return GetMouseButton(1);
  if (button == "Fire3") return GetMouseButton(2);
  if (button == "Jump") return GetKey("space");
  if (button == "Submit") return GetKey("return");
  if (button == "Cancel") return GetKey("escape");
  return false;
}

bool Input::GetButtonDown(std::string_view button) {
  const Input& in = Get();
  if (button == "Fire1")
    return GetMouseButtonDown(0) || TouchBegan(in.touches_) || GetKeyDown("left ctrl");
  if (button == "Fire2") return GetMouseButtonDown(1);
  if (button == "Fire3") return GetMouseButtonDown(2);
  if (button == "Jump") return GetKeyDown("space");
  if (button == "Submit") return GetKeyDown("return");
  if (button == "Cancel") return GetKeyDown("escape");
  return false;
}

bool Input::GetButtonUp(std::string_view button) {
  const Input& in = Get();
  if (button == "Fire1")
    return GetMouseButtonUp(0) || TouchEnded(in.touches_) || GetKeyUp("left ctrl");
  if (button == "Fire2") return GetMouseButtonUp(1);
  if (button == "Fire3") return GetMouseButtonUp(2);
  if (button == "Jump") return GetKeyUp("space");
  if (button == "Submit") return GetKeyUp("return");
  if (button == "Cancel") return GetKeyUp("escape");
  return false;
}

bool Input::GetMouseButton(int button) {
  return button >= 0 && button < 3 && Get().mouse_[button].held;
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < 3 && Get().mouse_[button].down;
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < 3 && Get().mouse_[button].up;
}

Vector2 Input::mousePosition() {
  return Get().pointer_;
}
Vector2 Input::mouseDelta() {
  return Get().pointerDelta_;
}
float Input::mouseScroll() {
  return Get().scroll_;
}
const std::vector<Touch>& Input::touches() {
  return Get().touches_;
}
Vector3 Input::acceleration() {
  return Get().acceleration_;
}

float Input::GetAxis(std::string_view axis) {
  const Input& in = Get();
  // A value set by a device or a script wins while it is non-zero; the keys fill in otherwise.
  for (const AxisState& a : in.axes_)
    if (a.name == axis && a.value != 0) return a.value;
  if (axis == "Horizontal") return KeyPairAxis("a", "left", "d", "right");
  if (axis == "Vertical") return KeyPairAxis("s", "down", "w", "up");
  if (axis == "Mouse X") return in.pointerDelta_.x * kMouseAxisPerPixel;
  if (axis == "Mouse Y") return in.pointerDelta_.y * kMouseAxisPerPixel;
  if (axis == "Mouse ScrollWheel") return in.scroll_;
  return 0;
}

void Input::SetKey(std::string_view key, bool down) {
  KeyState* k = FindKey(key);
  if (!k) {
    if (!down) return;
    keys_.push_back(KeyState{std::string(key)});
    k = &keys_.back();
  }
  if (down && !k->held) k->down = true;
  if (!down && k->held) k->up = true;
  k->held = down;
}

void Input::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= 3) return;
  KeyState& k = mouse_[button];
  if (down && !k.held) k.down = true;
  if (!down && k.held) k.up = true;
  k.held = down;
}

void Input::SetPointer(Vector2 pixelsBottomLeft) {
  if (pointerKnown_) pointerDelta_ += pixelsBottomLeft - pointer_;
  pointer_ = pixelsBottomLeft;
  pointerKnown_ = true;
}

void Input::SetAxis(std::string_view axis, float value) {
  value = std::clamp(value, -1.0f, 1.0f);
  for (AxisState& a : axes_)
    if (a.name == axis) {
      a.value = value;
      return;
    }
  axes_.push_back(AxisState{std::string(axis), value});
}

void Input::EndFrame() {
  for (KeyState& k : keys_) k.down = k.up = false;
  for (KeyState& k : mouse_) k.down = k.up = false;
  pointerDelta_ = {0, 0};
  scroll_ = 0;
  // Finished touches are reported for one frame only; the rest stay until the feeder replaces them.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
      t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

void Input::Reset() {
  keys_.clear();
  mouse_ = {};
  axes_.clear();
  touches_.clear();
  pointer_ = {0, 0};
  pointerDelta_ = {0, 0};
  pointerKnown_ = false;
  scroll_ = 0;
  acceleration_ = {0, 0, -1};
}

}  // namespace sw
