#include "app/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"

namespace sw::bot {

void Pad::Press(std::string_view button) {
  // Uses the first gamepad button of a matching binding; an unknown name presses nothing.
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

Pad::Intent Pad::TakeIntent() {
  Intent i;
  i.stick = stick_;
  i.pressed.swap(pressed_);
  i.tap = tap_;
  i.tapAt = tapAt_;
  i.fingers.swap(fingers_);
  i.tilt = tilt_;
  stick_ = {0, 0};
  tap_ = false;
  tilt_ = {0, 0};
  return i;
}

void Pad::SetIntent(Intent i) {
  stick_ = i.stick;
  pressed_ = std::move(i.pressed);
  tap_ = i.tap;
  tapAt_ = i.tapAt;
  fingers_ = std::move(i.fingers);
  tilt_ = i.tilt;
}

HumanHands::HumanHands(const HumanLimits& limits)
    : limits_(limits), state_(limits.seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

// A standard normal draw (Box-Muller over a xorshift generator of the bot's own: the game's
// generator is left alone, so the world runs as it would for a person).
float HumanHands::Gauss() {
  auto next = [this] {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return (static_cast<float>(state_ >> 40) + 0.5f) / 16777216.0f;  // (0, 1)
  };
  const float u = next(), v = next();
  return std::sqrt(-2 * std::log(u)) * std::cos(6.2831853f * v);
}

Pad::Intent HumanHands::Pass(Pad::Intent now, float dt, Vector2 screen) {
  clock_ += dt;
  // What the eyes saw reaction ago is what the hands do now.
  const size_t n = std::max<size_t>(1, static_cast<size_t>(std::lround(limits_.reaction / dt)));
  Pad::Intent out;
  if (queue_.size() < n) {
    queue_.push_back(std::move(now));
  } else {
    out = std::move(queue_[head_]);
    queue_[head_] = std::move(now);
    head_ = (head_ + 1) % queue_.size();
  }
  // A fresh press, tap or finger down is one action; a person manages only so many a second.
  bool fresh = out.tap || !out.pressed.empty();
  for (const Touch& t : out.fingers)
    fresh = fresh ||
            std::find(fingersDown_.begin(), fingersDown_.end(), t.fingerId) == fingersDown_.end();
  if (fresh) {
    if (clock_ - lastPress_ < 1 / limits_.tapsPerSecond) {
      out.tap = false;
      out.pressed.clear();
      std::erase_if(out.fingers, [this](const Touch& t) {
        return std::find(fingersDown_.begin(), fingersDown_.end(), t.fingerId) ==
               fingersDown_.end();
      });
    } else {
      lastPress_ = clock_;
    }
  }
  // A tap lands round its mark; a finger keeps the offset it went down with.
  const float spread = limits_.aimError * screen.y;
  if (out.tap) out.tapAt += Vector2(Gauss(), Gauss()) * spread;
  for (Touch& t : out.fingers) {
    auto it = std::find_if(offsets_.begin(), offsets_.end(),
                           [&](const auto& o) { return o.first == t.fingerId; });
    if (it == offsets_.end()) {
      offsets_.push_back({t.fingerId, Vector2(Gauss(), Gauss()) * spread * 0.5f});
      it = offsets_.end() - 1;
    }
    t.position += it->second;
  }
  std::erase_if(offsets_, [&](const auto& o) {
    return std::none_of(out.fingers.begin(), out.fingers.end(),
                        [&](const Touch& t) { return t.fingerId == o.first; });
  });
  fingersDown_.clear();
  for (const Touch& t : out.fingers) fingersDown_.push_back(t.fingerId);
  // Held tilt and stick drift slowly about where they are meant to be.
  constexpr float kKeep = 0.96f;
  const float fresh1 = std::sqrt(1 - kKeep * kKeep);
  tiltWobble_ = tiltWobble_ * kKeep + Vector2(Gauss(), Gauss()) * (limits_.tiltError * fresh1);
  stickWobble_ = stickWobble_ * kKeep + Vector2(Gauss(), Gauss()) * (limits_.stickError * fresh1);
  if (out.tilt != Vector2(0, 0)) out.tilt += tiltWobble_;
  if (out.stick != Vector2(0, 0)) {
    out.stick += stickWobble_;
    out.stick = {std::clamp(out.stick.x, -1.0f, 1.0f), std::clamp(out.stick.y, -1.0f, 1.0f)};
  }
  return out;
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
  // Order is priority: an open briefing keeps the later modes from acting.
  modes_.push_back(MakePanelsMode());
  modes_.push_back(MakeHeroMode());
  modes_.push_back(MakeJetMode());
}

Bot::Bot(const HumanLimits& limits) : hands_(std::make_unique<HumanHands>(limits)) {
  modes_.push_back(MakePanelsMode());
  modes_.push_back(MakeHeroMode());
  modes_.push_back(MakeJetMode(true));
}

void Bot::Frame(World& world) {
  Look(world, view_);
  for (auto& mode : modes_)
    if (mode->Frame(view_, pad_)) break;
  if (hands_) {
    // The hands run on the wall clock: a pause or a slow-down does not slow a person.
    const float dt =
        world.time().unscaledDeltaTime > 0 ? world.time().unscaledDeltaTime : 1 / 60.0f;
    pad_.SetIntent(hands_->Pass(pad_.TakeIntent(), dt, view_.screenSize));
  }
  pad_.Apply(world);
}

}  // namespace sw::bot
