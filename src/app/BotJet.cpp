// The bot's jet: picks a ground objective, turns the jet toward it by tilting the device, keeps
// the throttle up with a finger on the left stick, holds MSL while the homing launcher's lock
// marker is on the target, and else GUN while the target is under the crosshair. It reads the
// screen as a player does: where the target shows through the chase camera against the crosshair.
// Off screen or behind, it turns by the heading and holds a cruising height until the target comes
// round; the human-limited bot, which knows no heading the screen does not show, turns by the arrow
// at the screen's edge instead.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Bot.h"

namespace sw::bot {

namespace {

constexpr int kStickFinger = 101, kGunFinger = 102, kMissileFinger = 103;
constexpr float kMaxTilt = 0.5f;    // [g] the most the bot leans the device
constexpr float kCruise = 45;       // [m] height between passes
constexpr float kRange = 450;       // [m] opens fire closer than this
constexpr float kOnTarget = 0.03f;  // share of the screen from the crosshair that is a hit
constexpr float kHoldFire = 0.25f;  // [s] keeps firing after the target slips off
constexpr float kRepick = 0.5f;     // [s] between target choices
constexpr float kPassed = 90;       // [m] this close, the pass is over
constexpr float kTurnBack = 300;    // [m] this far after a pass, turn in again
constexpr float kHumanGain = 0.5f;  // of the steering, for the human-limited bot
constexpr float kLookAhead = 120;   // [m] a building this close in front: climb
constexpr float kStuckMove = 4;     // [m] moved less than this in kStuckTime: jammed
constexpr float kStuckTime = 0.8f;  // [s]
constexpr float kBackOff = 1.5f;    // [s] of reverse throttle and climb

// What the bot goes after, nearest first: ground objectives still standing. Other kinds of
// target (helicopters, enemy jets) are added here.
const Foe* PickJetTarget(const View& view, const Vector3& from) {
  const Foe* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  for (const Foe& f : view.foes) {
    if (!f.soldier) continue;
    const float d = Distance(from, f.position);
    if (d < bestD) bestD = d, best = &f;
  }
  return best;
}

const Foe* FindFoe(const View& view, uintptr_t id) {
  for (const Foe& f : view.foes)
    if (f.id == id) return &f;
  return nullptr;
}

float Clamp1(float v, float m) {
  return std::clamp(v, -m, m);
}

class JetMode final : public Mode {
 public:
  explicit JetMode(bool screenOnly) : screenOnly_(screenOnly) {}
  bool Frame(const View& view, Pad& pad) override {
    if (!view.jet) return false;
    if (view.timeScale == 0) return true;
    const float now = view.time;

    const Foe* target = FindFoe(view, target_);
    if (!target || now >= nextPick_) {
      target = PickJetTarget(view, view.jetPosition);
      target_ = target ? target->id : 0;
      nextPick_ = now + kRepick;
    }
    // Jammed against a wall (the jet has all but stopped): a person backs off and climbs out.
    if (screenOnly_) {
      if (Distance(view.jetPosition, stuckFrom_) > kStuckMove) {
        stuckFrom_ = view.jetPosition;
        stuckSince_ = now;
      } else if (now - stuckSince_ > kStuckTime) {
        backOffUntil_ = now + kBackOff;
        stuckSince_ = now;
      }
      if (now < backOffUntil_) {
        Throttle(view, pad, -0.8f);
        pad.Tilt({0, -kMaxTilt});
        return true;
      }
    }
    Throttle(view, pad, target ? 0.75f : 0.3f);
    if (!target) return true;

    // The crosshair goes on the middle of what shows of the target, not its foot, so the rounds
    // strike it rather than the ground in front.
    const Vector3 to = target->middle - view.jetPosition;
    const float dist = Magnitude(to);
    Vector2 tilt{0, 0};
    bool onTarget = false;
    const Vector3 p = target->screen;
    const Vector2 aim = view.crosshair;
    const Vector2 err{(p.x - aim.x) / view.screenSize.x, (p.y - aim.y) / view.screenSize.y};
    const float height = view.jetPosition.y;
    // After a pass over the target, fly on and climb before turning in for the next one: turning
    // on the spot keeps it out of the crosshair.
    if (dist < kPassed) extending_ = true;
    if (dist > kTurnBack) extending_ = false;
    if (extending_) {
      sumErr_ = {0, 0};
      tilt = {0, Clamp1((height - kCruise) / 60, 0.3f)};
    } else if (p.z > 0 && std::fabs(err.x) < 0.5f && std::fabs(err.y) < 0.5f) {
      // In view: steer the target onto the crosshair. Below it means nose down (positive tilt).
      // The pitch follows the tilt only slowly: a steady offset is worked off by the sum.
      sumErr_ += err * (1 / 60.0f);
      sumErr_ = {Clamp1(sumErr_.x, 0.05f), Clamp1(sumErr_.y, 0.05f)};
      // A person who reacts late steers gentler, or the jet swings about the mark.
      const float g = screenOnly_ ? kHumanGain : 1;
      tilt = {Clamp1((err.x * 8 + sumErr_.x * 6) * g, kMaxTilt),
              Clamp1((-err.y * 12 - sumErr_.y * 8) * g, kMaxTilt)};
      onTarget = std::fabs(err.x) < kOnTarget && std::fabs(err.y) < kOnTarget && dist < kRange;
    } else {
      float off = 0;  // [deg] to turn, right positive
      const Vector2 size = view.screenSize;
      if (!screenOnly_) {
        Vector3 flatFwd = view.jetForward, flatTo = to;
        flatFwd.y = flatTo.y = 0;
        off = SignedAngle(flatFwd, flatTo, vec::up);
      } else if (p.z > 0 && p.x >= 0 && p.x <= size.x && p.y >= 0 && p.y <= size.y) {
        off = err.x * 90;  // on the screen, far from the crosshair: turn toward it
      } else if (view.markerShown) {
        off = view.markerAngle;  // the arrow at the screen's edge says which way
      }
      tilt = {Clamp1(off / 45, kMaxTilt), Clamp1((height - kCruise) / 60, 0.3f)};
    }
    // Never fly into the ground head first: level out when low and still diving.
    if (height < 12 && tilt.y > 0) tilt.y = -0.2f;
    // A person sees the rooftops coming and pulls up early: late hands need room.
    if (screenOnly_ && view.buildingAhead < kLookAhead) tilt.y = -kMaxTilt;
    pad.Tilt(tilt);

    // The red lock marker over the target: homing missiles. Else the gun, once it is under the
    // crosshair.
    const Vector3 foot = target->footScreen;
    if (view.lockLocked && foot.z > 0 && glm::length(Vector2(foot.x, foot.y) - view.lockAt) < 1) {
      HoldButton(pad, view.missileButton, kMissileFinger);
      return true;
    }
    if (onTarget) fireUntil_ = now + kHoldFire;
    if (now < fireUntil_) HoldButton(pad, view.gunButton, kGunFinger);
    return true;
  }

 private:
  // A finger on the left stick, pushed up by the share of its travel. A finger that was not down
  // last frame goes down on the stick's middle first.
  void Throttle(const View& view, Pad& pad, float share) {
    if (!view.throttleShown) return;
    const bool down = stickFrame_ == view.frame - 1;
    // A panel still over the stick (the briefing going) would take the finger.
    if (!down && view.throttleCovered) return;
    const Vector2 rest = view.throttleRest;
    pad.Hold(kStickFinger, down ? rest + Vector2(0, view.throttleTravel * share) : rest);
    stickFrame_ = view.frame;
  }

  static void HoldButton(Pad& pad, const Widget& button, int finger) {
    if (button.shown) pad.Hold(finger, button.rect.center());
  }

  bool screenOnly_;
  Vector3 stuckFrom_{0, 0, 0};
  float stuckSince_ = 0, backOffUntil_ = -1;  // [s]
  uintptr_t target_ = 0;
  float nextPick_ = 0;
  float fireUntil_ = -1;
  bool extending_ = false;
  Vector2 sumErr_{0, 0};  // [share of the screen x s] the target's offset from the crosshair
  int64_t stickFrame_ = -10;
};

}  // namespace

std::unique_ptr<Mode> MakeJetMode(bool screenOnly) {
  return std::make_unique<JetMode>(screenOnly);
}

}  // namespace sw::bot
