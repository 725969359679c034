/*
 * Keeps the input state of a world and answers game code's questions about it. Setters for device
 * input show each call to the observer first, then change the state; the static queries find the
 * current world's Input and only read. A press is kept as a held level plus down and up edges, so
 * input has to be fed before the queries of a step and EndFrame has to come after them. Latching
 * hides whatever is held until it is let go, and both scene loads and consumed buttons rely on it.
 */
#include "engine/input/Input.h"

#include "engine/input/InputEvent.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sw {

namespace {

// A pointer move of 20 pixels in one frame reads as 2 on a mouse axis; the result is not limited
// to [-1, 1].
constexpr float kMouseAxisPerPixel = 0.1f;

using P = PadButton;

// The jet's fire, missile and lock buttons go here too: one row per named button.
const std::vector<ButtonBinding> kButtons = {
    {"Fire1", {"left ctrl"}, {0}, {Input::kFirstFinger}, {P::RightTrigger}},
    {"Fire2", {}, {1}, {}, {P::LeftTrigger}},
    {"Fire3", {}, {2}, {}, {}},
    {"Jump", {"space"}, {}, {"Jump"}, {P::South}},
    {"Punch", {"j"}, {}, {"Punch"}, {P::West}},
    {"Kick", {"k"}, {}, {"Kick"}, {P::East}},
    // The power buttons of the hero missions (only the current hero's is on screen).
    {"Fly", {"f"}, {}, {}, {P::North}},
    {"Throw", {"t"}, {}, {}, {P::RightShoulder}},
    {"SpeedRun", {"r"}, {}, {}, {P::LeftShoulder}},
    {"Submit", {"return"}, {}, {}, {P::South}},
    {"Cancel", {"escape"}, {}, {}, {P::Start, P::Back}},
};

// Matches the whole name, case included. Null means no such button, and the queries turn that into
// false.
const ButtonBinding* FindButton(std::string_view name) {
  for (const ButtonBinding& b : kButtons)
    if (b.name == name) return &b;
  return nullptr;
}

// A canceled touch counts as lifted too, so it frees a latched finger and is dropped by EndFrame
// just as an ended one is.
bool Ended(const Touch& t) {
  return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
}

// Keyboard half of the movement axes: -1, 0 or 1 from a pair of keys on each side.
float KeyPairAxis(std::string_view neg1, std::string_view neg2, std::string_view pos1,
                  std::string_view pos2) {
  // Opposite sides cancel out: "a" with "d" gives 0. Two keys of the same side count once, so "a"
  // with "left" is still -1. Going through GetKey makes latched keys read as 0.
  float v = 0;
  if (Input::GetKey(neg1) || Input::GetKey(neg2)) v -= 1;
  if (Input::GetKey(pos1) || Input::GetKey(pos2)) v += 1;
  return v;
}

// Compares sizes but keeps the sign: -1 against 0.4 gives -1. On a tie the first argument wins,
// which favours the keys and the mouse over the stick in GetAxis.
float Larger(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

// touches() returns a reference, so the case without an input needs a list that outlives the call.
const std::vector<Touch> kNoTouches;

}  // namespace

Input& Input::Get() {
  return World::Current().Get<Input>();
}

// The queries use this rather than Get() and test the result for null before reading a member, so
// they can be asked when there is no current world.
const Input* Input::Current() {
  const World* w = World::current();
  return w ? w->FindSubsystem<Input>() : nullptr;
}

const std::vector<ButtonBinding>& Input::buttons() {
  return kButtons;
}

std::string_view Input::PadButtonName(PadButton b) {
  static constexpr std::string_view names[] = {"bottom face button",
                                               "right face button",
                                               "left face button",
                                               "top face button",
                                               "back",
                                               "start",
                                               "left shoulder",
                                               "right shoulder",
                                               "left stick press",
                                               "right stick press",
                                               "d-pad up",
                                               "d-pad down",
                                               "d-pad left",
                                               "d-pad right",
                                               "left trigger",
                                               "right trigger"};
  // The table follows the order of PadButton, so a new enumerator needs its name at the same
  // position. Count and anything above it take the fallback instead of reading past the end.
  const auto i = static_cast<size_t>(b);
  return i < std::size(names) ? names[i] : "";
}

// The pointer leads into the vector and is good only until the list next grows or is cleared, so
// use it within the call.
const Input::KeyState* Input::Find(const std::vector<KeyState>& list, std::string_view name) {
  for (const KeyState& k : list)
    if (k.name == name) return &k;
  return nullptr;
}

void Input::Set(KeyState& k, bool down) {
  // Only a change of level makes an edge; a repeated down while held adds nothing. A press and
  // release within one frame leave both down and up set with held false, so the tap is still seen
  // by the Down and Up queries.
  if (down && !k.held) k.down = true;
  if (!down && k.held) {
    // Let go of a press that began before the scene loaded: nothing here saw it go down.
    if (k.latched)
      k.latched = false;
    else
      k.up = true;
  }
  // Written last, because both tests above compare the new level with the old one.
  k.held = down;
}

bool Input::GetKey(std::string_view key) {
  const Input* in = Current();
  const KeyState* k = in ? Find(in->keys_, key) : nullptr;
  return k && k->pressed();
}

bool Input::GetKeyDown(std::string_view key) {
  const Input* in = Current();
  const KeyState* k = in ? Find(in->keys_, key) : nullptr;
  // No test for latched is needed: LatchOne clears the edges, and Set makes no new down edge while
  // the key stays held.
  return k && k->down;
}

bool Input::GetKeyUp(std::string_view key) {
  const Input* in = Current();
  const KeyState* k = in ? Find(in->keys_, key) : nullptr;
  return k && k->up;
}

// edge(state) picks held, down or up from a key state; the first finger is read from touches.
template <class Edge>
bool Input::AnySource(const ButtonBinding& b, Edge edge) const {
  // Sources are asked one by one and the first yes wins; they are not merged into one level. With
  // space already held, a fresh press of the pad's South button makes GetButtonDown("Jump") true
  // again.
  for (std::string_view key : b.keys)
    if (const KeyState* k = Find(keys_, key); k && edge(*k)) return true;
  for (int m : b.mouseButtons)
    if (m >= 0 && m < 3 && edge(mouse_[static_cast<size_t>(m)])) return true;
  for (std::string_view t : b.touch) {
    if (t == kFirstFinger) {
      if (touches_.empty()) continue;
      const Touch& f = touches_.front();
      // A key state is made up on the spot so that the same edge test fits a finger: Began gives
      // held and down, Ended or Canceled gives only up. It needs no latch, since SetTouches has
      // already taken latched fingers out of the list.
      KeyState finger;
      finger.held = !Ended(f);
      finger.down = f.phase == TouchPhase::Began;
      finger.up = Ended(f);
      if (edge(finger)) return true;
    } else if (const KeyState* k = Find(touchButtons_, t); k && edge(*k)) {
      return true;
    }
  }
  for (PadButton p : b.pad)
    if (edge(pad_[static_cast<size_t>(p)])) return true;
  return false;
}

bool Input::GetButton(std::string_view button) {
  const Input* in = Current();
  const ButtonBinding* b = in ? FindButton(button) : nullptr;
  // b stays null when there is no input as well as when the name is unknown, so this one test also
  // guards the use of in.
  return b && in->AnySource(*b, [](const KeyState& k) { return k.pressed(); });
}

bool Input::GetButtonDown(std::string_view button) {
  const Input* in = Current();
  const ButtonBinding* b = in ? FindButton(button) : nullptr;
  return b && in->AnySource(*b, [](const KeyState& k) { return k.down; });
}

bool Input::GetButtonUp(std::string_view button) {
  const Input* in = Current();
  const ButtonBinding* b = in ? FindButton(button) : nullptr;
  return b && in->AnySource(*b, [](const KeyState& k) { return k.up; });
}

bool Input::GetMouseButton(int button) {
  const Input* in = Current();
  return in && button >= 0 && button < 3 && in->mouse_[static_cast<size_t>(button)].pressed();
}
bool Input::GetMouseButtonDown(int button) {
  const Input* in = Current();
  return in && button >= 0 && button < 3 && in->mouse_[static_cast<size_t>(button)].down;
}
bool Input::GetMouseButtonUp(int button) {
  const Input* in = Current();
  return in && button >= 0 && button < 3 && in->mouse_[static_cast<size_t>(button)].up;
}

bool Input::GetPadButton(PadButton b) {
  const Input* in = Current();
  return in && b < PadButton::Count && in->pad_[static_cast<size_t>(b)].pressed();
}

Vector2 Input::mousePosition() {
  const Input* in = Current();
  return in ? in->pointer_ : Vector2{0, 0};
}
Vector2 Input::mouseDelta() {
  const Input* in = Current();
  return in ? in->pointerDelta_ : Vector2{0, 0};
}
float Input::mouseScroll() {
  const Input* in = Current();
  return in ? in->scroll_ : 0;
}
const std::vector<Touch>& Input::touches() {
  const Input* in = Current();
  return in ? in->touches_ : kNoTouches;
}
Vector3 Input::acceleration() {
  const Input* in = Current();
  return in ? in->acceleration_ : Vector3{0, 0, -1};
}

float Input::StickAxis(std::string_view axis) const {
  if (axis == "Horizontal") return sticks_[0].x;
  if (axis == "Vertical") return sticks_[0].y;
  // The look axes are amounts per frame, like the mouse's: a held stick turns at a steady rate.
  const float perFrame = kStickLookPerSecond * world_.time().unscaledDeltaTime;
  // With the stick full over and a frame of 0.02 s this is 30 * 0.02 = 0.6. Two frames of 0.01 s
  // give 0.3 each, so the turn per second does not depend on the frame rate.
  if (axis == "Mouse X") return sticks_[1].x * perFrame;
  if (axis == "Mouse Y") return sticks_[1].y * perFrame;
  return 0;
}

float Input::GetAxis(std::string_view axis) {
  const Input* in = Current();
  if (!in) return 0;
  // A stored 0 is passed over, not returned, which is how SetAxis(name, 0) hands the axis back.
  // Names unknown to the tests below can be set and read here as well.
  for (const AxisState& a : in->axes_)
    if (a.name == axis && a.value != 0) return a.value;
  const float stick = in->StickAxis(axis);
  // The sources compete and are not added: "a" held against a stick at 0.5 gives -1, not -0.5.
  if (axis == "Horizontal") return Larger(KeyPairAxis("a", "left", "d", "right"), stick);
  if (axis == "Vertical") return Larger(KeyPairAxis("s", "down", "w", "up"), stick);
  if (axis == "Mouse X") return Larger(in->pointerDelta_.x * kMouseAxisPerPixel, stick);
  if (axis == "Mouse Y") return Larger(in->pointerDelta_.y * kMouseAxisPerPixel, stick);
  if (axis == "Mouse ScrollWheel") return in->scroll_;
  return 0;
}

void Input::SetNamed(std::vector<KeyState>& list, std::string_view name, bool down) {
  auto it =
      std::find_if(list.begin(), list.end(), [&](const KeyState& k) { return k.name == name; });
  if (it == list.end()) {
    // Letting go of a name that was never pressed has no edge to report, so it makes no entry.
    // Entries made by a press stay in the list after release.
    if (!down) return;
    list.push_back(KeyState{std::string(name)});
    // push_back may move the storage, which makes the old iterator invalid.
    it = list.end() - 1;
  }
  Set(*it, down);
}

void Input::SetKey(std::string_view key, bool down) {
  // Told before Set filters out repeats, so the observer gets the calls as they were fed,
  // including those that change nothing.
  if (observer_) observer_->Seen(KeyEvent(key, down));
  SetNamed(keys_, key, down);
}

void Input::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= 3) return;
  if (observer_) observer_->Seen(MouseEvent(button, down));
  Set(mouse_[static_cast<size_t>(button)], down);
}

void Input::SetTouchButton(std::string_view name, bool down) {
  // Reporting the same level each frame is fine, as Set makes an edge only when it changes.
  SetNamed(touchButtons_, name, down);
}

void Input::SetPadButton(PadButton b, bool down) {
  if (observer_ && b < PadButton::Count) observer_->Seen(PadEvent(b, down));
  if (b < PadButton::Count) Set(pad_[static_cast<size_t>(b)], down);
}

void Input::SetPadStick(PadStick s, Vector2 value) {
  if (observer_) observer_->Seen(StickEvent(s, value));
  // Radial dead zone, rescaled so that just past it reads just above 0.
  const float m = glm::length(value);
  Vector2 v{0, 0};
  // The test also keeps a centred stick from dividing by zero. A value of (0.6, 0) becomes (0.6 -
  // 0.2) / 0.8 = 0.5 to the right; a corner of (1, 1) is cut to length 1, about 0.71 each way.
  if (m > kStickDeadZone)
    v = value / m * std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone));
  sticks_[s == PadStick::Left ? 0 : 1] = v;
}

void Input::AddScroll(float amount) {
  if (observer_) observer_->Seen(ScrollEvent(amount));
  scroll_ += amount;
}

void Input::SetAcceleration(const Vector3& g) {
  if (observer_) observer_->Seen(AccelEvent(g));
  acceleration_ = g;
}

void Input::SetPointer(Vector2 pixelsBottomLeft) {
  if (observer_) observer_->Seen(PointerEvent(pixelsBottomLeft));
  // Moves within a frame add up: from 100 to 110 to 125 gives a delta of 25, which EndFrame then
  // clears.
  if (pointerKnown_) pointerDelta_ += pixelsBottomLeft - pointer_;
  pointer_ = pixelsBottomLeft;
  pointerKnown_ = true;
}

void Input::SetTouches(std::vector<Touch> touches) {
  if (observer_) observer_->Seen(TouchesEvent(touches));
  // The new list replaces the old one whole. The observer has been shown it before latched fingers
  // are taken out below.
  touches_ = std::move(touches);
  if (latchedFingers_.empty()) return;
  // Fingers down since before the scene loaded stay invisible until they lift.
  std::erase_if(touches_, [&](const Touch& t) {
    auto it = std::find(latchedFingers_.begin(), latchedFingers_.end(), t.fingerId);
    if (it == latchedFingers_.end()) return false;
    // The lifting touch ends the latch but is itself still removed, so game code sees no release
    // for a press it never saw. A finger that just goes missing from the list stays latched.
    if (Ended(t)) latchedFingers_.erase(it);
    return true;
  });
}

void Input::SetAxis(std::string_view axis, float value) {
  if (observer_) {
    InputEvent e;
    e.kind = InputKind::Axis;
    e.text = axis;
    e.value.x = value;
    observer_->Seen(e);
  }
  // The observer has already had the raw value; playing it back comes through here and is clamped
  // again.
  value = std::clamp(value, -1.0f, 1.0f);
  for (AxisState& a : axes_)
    if (a.name == axis) {
      a.value = value;
      return;
    }
  axes_.push_back(AxisState{std::string(axis), value});
}

// Clears only what belongs to one frame. Held levels, sticks, set axes and acceleration stay until
// they are fed again.
void Input::EndFrame() {
  for (KeyState& k : keys_) ClearEdges(k);
  for (KeyState& k : mouse_) ClearEdges(k);
  for (KeyState& k : touchButtons_) ClearEdges(k);
  for (KeyState& k : pad_) ClearEdges(k);
  pointerDelta_ = {0, 0};
  scroll_ = 0;
  // Finished touches are reported for one frame only; the rest stay until the feeder replaces them.
  std::erase_if(touches_, [](const Touch& t) { return Ended(t); });
  // Without this a finger that is not reported again would still be Began on the next frame, and a
  // button bound to the first finger would read as newly pressed each time.
  for (Touch& t : touches_) {
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
      t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

void Input::Latch() {
  for (KeyState& k : keys_) LatchOne(k);
  for (KeyState& k : mouse_) LatchOne(k);
  for (KeyState& k : touchButtons_) LatchOne(k);
  for (KeyState& k : pad_) LatchOne(k);
  // Fingers have no KeyState to mark, so their ids are kept instead. Each id goes in once, because
  // SetTouches erases a single entry when the finger lifts.
  for (const Touch& t : touches_)
    if (!Ended(t) && std::find(latchedFingers_.begin(), latchedFingers_.end(), t.fingerId) ==
                         latchedFingers_.end())
      latchedFingers_.push_back(t.fingerId);
  touches_.clear();
}

void Input::ConsumeButton(std::string_view button) {
  World* w = World::current();
  Input* in = w ? w->FindSubsystem<Input>() : nullptr;
  const ButtonBinding* b = in ? FindButton(button) : nullptr;
  if (!b) return;
  // The latch sits on the key or pad button, not on the button's name: consuming "Jump" latches
  // the pad's South button, so "Submit" does not see that press either.
  for (std::string_view key : b->keys)
    for (KeyState& k : in->keys_)
      if (k.name == key) LatchOne(k);
  for (int m : b->mouseButtons)
    if (m >= 0 && m < 3) LatchOne(in->mouse_[static_cast<size_t>(m)]);
  for (std::string_view t : b->touch)
    for (KeyState& k : in->touchButtons_)
      if (k.name == t) LatchOne(k);
  for (PadButton p : b->pad) LatchOne(in->pad_[static_cast<size_t>(p)]);
}

// The observer stays attached. Latches go with the rest, so a key that is still down counts as a
// new press when it is next reported down.
void Input::Reset() {
  keys_.clear();
  mouse_ = {};
  touchButtons_.clear();
  pad_ = {};
  sticks_ = {};
  axes_.clear();
  touches_.clear();
  latchedFingers_.clear();
  pointer_ = {0, 0};
  pointerDelta_ = {0, 0};
  pointerKnown_ = false;
  scroll_ = 0;
  acceleration_ = {0, 0, -1};
}

}  // namespace sw
