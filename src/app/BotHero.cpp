// The bot's hero on foot: picks the nearest enemy still standing, walks to it over the navmesh,
// turns to face it, then kicks soldiers (a kick volume hurts them; the next kick waits until the
// volume has gone off, or it would not strike again) and punches and kicks brutes. It sidesteps
// when it stops making way, and backs off when hurt and crowded by brutes. It uses the hero's
// power through its on-screen button when the button is there and can be pressed: the thrower
// squares up to a foe in the open and throws, the flier takes off near a foe and taps the foes
// below to beam them, the speedster sprints at a distant foe.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Bot.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Camera.h"

namespace sw::bot {

namespace {

constexpr float kRepath = 0.3f;         // [s] between path queries
constexpr float kCornerReached = 0.6f;  // [m]
constexpr float kSoldierReach = 1.1f;   // [m] centre to centre, where the kick lands
constexpr float kBruteReach = 1.3f;     // [m] the kit's melee reach
constexpr float kFacing = 20;           // [deg] close enough to strike
// After a kick the volume stays on for its window (a player learns how long a kick lasts); the
// next kick's volume must come on after that, or the soldier is not entered again.
constexpr float kKickAgain = 0.2f;                  // [s] after the window
constexpr float kStrikeEvery = 0.5f;                // [s] against brutes
constexpr float kStuckTime = 1.5f;                  // [s]
constexpr float kStuckDistance = 0.5f;              // [m] less than this is stuck
constexpr float kSidestep = 0.6f;                   // [s]
constexpr float kHurt = 0.35f;                      // of the health bar
constexpr float kBackOff = 0.8f;                    // [s]
constexpr float kThrowNear = 2.5f, kThrowFar = 13;  // [m] to the foe
constexpr float kThrowAim = 3;                      // [deg] off the foe to throw
constexpr float kAimPatience = 1.2f;                // [s] to square up
constexpr float kFlyNear = 12;                      // [m] a foe this close: take off
constexpr float kBeamEvery = 0.3f;                  // [s] between beam taps
constexpr float kSprintFar = 6;                     // [m] a foe this far: sprint
constexpr float kTapGap = 0.1f;  // [s] a tap is down one frame and up the next: leave room

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

class HeroMode final : public Mode {
 public:
  bool Frame(const View& view, Pad& pad) override {
    if (!view.hero) return false;
    if (view.timeScale == 0) return true;  // nothing moves: nothing to do
    const float now = view.time;
    const Vector3 at = view.heroPosition;
    cameraForward_ = view.cameraForward;

    const Foe* foe = Find(view, target_);
    if (!foe || now >= nextPick_) {
      foe = Pick(view, at);
      target_ = foe ? foe->id : 0;
      nextPick_ = now + kRepath;
    }
    if (!foe) return true;  // all down: the mission ends by itself
    const Vector3 to = Flat(foe->position - at);
    const float dist = Magnitude(to);

    if (view.heroInAir) {  // in the air: the controls are the beam's
      Beam(pad, *foe, now);
      return true;
    }
    if (UsePower(view, pad, *foe, to, dist, now)) return true;

    if (now < backOffUntil_) {
      Walk(pad, -to, 1);
      return true;
    }
    if (view.healthFill < kHurt && BrutesNear(view, at) >= 2 && now > backOffUntil_ + 3) {
      backOffUntil_ = now + kBackOff;
      Walk(pad, -to, 1);
      return true;
    }

    const float reach = foe->soldier ? kSoldierReach : kBruteReach;
    if (dist > reach) {
      Vector3 dir = Toward(view, at, foe->position, now);
      if (now < sidestepUntil_) dir = Cross(vec::up, dir) * sidestepSide_ + dir * 0.3f;
      Walk(pad, dir, 1);
      WatchProgress(at, now);
      return true;
    }
    progressSince_ = now;
    progressFrom_ = at;
    const float off = Angle(Flat(view.heroForward), to);
    if (off > kFacing) {
      Walk(pad, to, 0.35f);  // turn toward it, barely stepping
      return true;
    }
    if (foe->soldier) {
      if (now - lastStrike_ >= view.kickLasts + kKickAgain) {
        pad.Press("Kick");
        lastStrike_ = now;
      }
    } else if (now - lastStrike_ >= kStrikeEvery) {
      pad.Press(punchNext_ ? "Punch" : "Kick");
      punchNext_ = !punchNext_;
      lastStrike_ = now;
    }
    return true;
  }

 private:
  bool Tap(Pad& pad, const Widget& widget, float now) {
    if (now - lastTap_ < kTapGap || !pad.TapWidget(widget)) return false;
    lastTap_ = now;
    return true;
  }

  // True when the power took this frame's hands. A power button counts when the player sees it
  // and can press it now.
  bool UsePower(const View& view, Pad& pad, const Foe& foe, const Vector3& to, float dist,
                float now) {
    if (view.flyButton.interactable) {
      if (dist < kFlyNear) return Tap(pad, view.flyButton, now);
      return false;
    }
    if (view.runButton.interactable) {
      if (dist > kSprintFar && view.timeScale == 1 && now - lastSprint_ > 1 &&
          Tap(pad, view.runButton, now)) {
        lastSprint_ = now;
        return true;
      }
      return false;
    }
    if (!view.throwButton.interactable || dist < kThrowNear || dist > kThrowFar ||
        now < noAimUntil_ || !foe.inTheOpen) {
      aimSince_ = -1;
      return false;
    }
    if (aimSince_ < 0) aimSince_ = now;
    if (now - aimSince_ > kAimPatience) {  // it keeps slipping away: fight on foot a while
      noAimUntil_ = now + 2;
      aimSince_ = -1;
      return false;
    }
    if (Angle(Flat(view.heroForward), to) > kThrowAim) {
      Walk(pad, to, 0.35f);  // square up, barely stepping
      return true;
    }
    aimSince_ = -1;
    return Tap(pad, view.throwButton, now);
  }

  // Taps the foe on the screen while the beam is ready.
  void Beam(Pad& pad, const Foe& foe, float now) {
    Camera* cam = Camera::main();
    if (!cam || now - lastTap_ < kBeamEvery) return;
    const Vector3 p = cam->WorldToScreenPoint(foe.position + Vector3(0, 0.9f, 0));
    const PixelRect r = cam->pixelRect();
    if (p.z <= 0 || p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height) return;
    pad.Tap(Vector2(p.x, p.y));
    lastTap_ = now;
  }

  static const Foe* Find(const View& view, uintptr_t id) {
    for (const Foe& f : view.foes)
      if (f.id == id) return &f;
    return nullptr;
  }

  const Foe* Pick(const View& view, const Vector3& at) const {
    const Foe* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (const Foe& f : view.foes) {
      const float d = SqrMagnitude(Flat(f.position - at));
      // Stay on the one being fought unless another is much closer.
      const float bias = f.id == target_ ? 0.6f : 1.0f;
      if (d * bias < bestD) {
        bestD = d * bias;
        best = &f;
      }
    }
    return best;
  }

  static int BrutesNear(const View& view, const Vector3& at) {
    int n = 0;
    for (const Foe& f : view.foes)
      if (!f.soldier && f.awake && Magnitude(Flat(f.position - at)) < 2.5f) ++n;
    return n;
  }

  // The way to go now: along the navmesh path when there is one, else straight.
  Vector3 Toward(const View& view, const Vector3& at, const Vector3& goal, float now) {
    if (now >= nextPath_) {
      nextPath_ = now + kRepath;
      corners_.clear();
      if (view.navigation) view.navigation->CalculatePath(at, goal, corners_);
    }
    for (const Vector3& c : corners_) {
      const Vector3 d = Flat(c - at);
      if (Magnitude(d) > kCornerReached) return d;
    }
    return Flat(goal - at);
  }

  void WatchProgress(const Vector3& at, float now) {
    if (Magnitude(Flat(at - progressFrom_)) > kStuckDistance) {
      progressFrom_ = at;
      progressSince_ = now;
    } else if (now - progressSince_ > kStuckTime) {
      sidestepUntil_ = now + kSidestep;
      sidestepSide_ = -sidestepSide_;
      progressFrom_ = at;
      progressSince_ = now;
    }
  }

  // The stick for a direction in the world: the hero walks relative to the camera's view.
  void Walk(Pad& pad, const Vector3& world, float amount) const {
    if (SqrMagnitude(world) < 1e-6f) return;
    Vector3 fwd = Flat(cameraForward_);
    if (SqrMagnitude(fwd) < 1e-6f) fwd = vec::forward;
    fwd = Normalized(fwd);
    const Vector3 right = Cross(vec::up, fwd);
    const Vector3 d = Normalized(world);
    pad.Stick(Vector2(Dot(d, right), Dot(d, fwd)) * amount);
  }

  float lastTap_ = -10, lastSprint_ = -10, aimSince_ = -1, noAimUntil_ = -10;
  uintptr_t target_ = 0;
  float nextPick_ = 0, nextPath_ = 0, lastStrike_ = -10;
  bool punchNext_ = true;
  std::vector<Vector3> corners_;
  Vector3 progressFrom_{0, 0, 0}, cameraForward_{0, 0, 1};
  float progressSince_ = 0, sidestepUntil_ = -1, sidestepSide_ = 1, backOffUntil_ = -10;
};

}  // namespace

std::unique_ptr<Mode> MakeHeroMode() {
  return std::make_unique<HeroMode>();
}

}  // namespace sw::bot
