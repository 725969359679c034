#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace sw::bot {

void Pad::Press(std::string_view button) {
  for (const ButtonBinding& b : Input::buttons())
    if (b.name == button && !b.pad.empty()) pressed_.push_back(static_cast<int>(b.pad.front()));
}

void Pad::Tap(Vector2 screen) {
  tap_ = true;
  tapAt_ = screen;
}

bool Pad::TapWidget(const Widget& widget) {
  if (!widget.shown) return false;
  Tap(widget.rect.center());
  return true;
}

void Pad::Hold(int finger, Vector2 screen) {
  Touch t;
  t.fingerId = finger;
  t.position = screen;
  fingers_.push_back(t);
}

void Pad::Apply(World& world) {
  Input& in = world.Get<Input>();
  // The frame's hands as the events a player's devices would send, in this order.
  auto send = [&in](const InputEvent& e) { ApplyInput(e, in); };
  if (!fingers_.empty() || !down_.empty()) {
    for (Touch& t : fingers_) {
      t.phase = TouchPhase::Began;
      for (const Touch& was : down_)
        if (was.fingerId == t.fingerId) {
          t.deltaPosition = t.position - was.position;
          t.phase = t.deltaPosition == Vector2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }
    std::vector<Touch> now = fingers_;
    for (Touch was : down_) {
      bool held = false;
      for (const Touch& t : fingers_) held = held || t.fingerId == was.fingerId;
      if (held) continue;
      was.phase = TouchPhase::Ended;
      now.push_back(was);
    }
    send(TouchesEvent(now));
    down_.swap(fingers_);
    fingers_.clear();
  }
  if (tilt_ != tilted_) {
    const float z = std::sqrt(std::max(0.0f, 1 - tilt_.x * tilt_.x - tilt_.y * tilt_.y));
    send(AccelEvent({tilt_.x, tilt_.y, -z}));
    tilted_ = tilt_;
  }
  tilt_ = {0, 0};
  if (stick_ != sentStick_) send(StickEvent(PadStick::Left, stick_));
  sentStick_ = stick_;
  // Last frame's presses go up; this frame's go down.
  for (int b : held_) send(PadEvent(static_cast<PadButton>(b), false));
  for (int b : pressed_) send(PadEvent(static_cast<PadButton>(b), true));
  held_.swap(pressed_);
  pressed_.clear();
  if (tapHeld_) {
    send(MouseEvent(0, false));
    tapHeld_ = false;
  } else if (tap_) {
    send(PointerEvent(tapAt_));
    send(MouseEvent(0, true));
    tapHeld_ = true;
  }
  tap_ = false;
  stick_ = {0, 0};
}

namespace {

// The briefing waits for its start button.
class PanelsMode final : public Mode {
 public:
  bool Frame(const View& view, Pad& pad) override {
    if (!view.briefing) return false;
    if (++wait_ < kPatience) return true;  // a player reads it first
    wait_ = 0;
    pad.TapWidget(view.briefingStart);
    return true;
  }

 private:
  static constexpr int kPatience = 30;  // frames
  int wait_ = 0;
};

}  // namespace

std::unique_ptr<Mode> MakePanelsMode() {
  return std::make_unique<PanelsMode>();
}

Bot::Bot() {
  modes_.push_back(MakePanelsMode());
  modes_.push_back(MakeHeroMode());
  modes_.push_back(MakeJetMode());
}

void Bot::Frame(World& world) {
  Look(world, view_);
  for (auto& mode : modes_)
    if (mode->Frame(view_, pad_)) break;
  pad_.Apply(world);
}

}  // namespace sw::bot
