// The bot's jet: picks a ground objective, turns the jet toward it by tilting the device, keeps
// the throttle up with a finger on the left stick, holds MSL while the homing launcher's lock
// marker is on the target, and else GUN while the target is under the crosshair. It reads the
// screen as a player does: where the target shows through the chase camera against the crosshair.
// Off screen or behind, it turns by the heading and holds a cruising height until the target comes
// round.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/Bot.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/aircraft/ObjectiveMarker.h"
#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/WeaponLauncher.h"
#include "game/enemies/EnemyScript.h"
#include "kits/touch/TouchController.h"

namespace sw::bot {

namespace {

constexpr int kStickFinger = 101, kGunFinger = 102, kMissileFinger = 103;
constexpr float kMaxTilt = 0.5f;      // [g] the most the bot leans the device
constexpr float kCruise = 45;         // [m] height between passes
constexpr float kRange = 450;         // [m] opens fire closer than this
constexpr float kOnTarget = 0.03f;    // share of the screen from the crosshair that is a hit
constexpr float kHoldFire = 0.25f;    // [s] keeps firing after the target slips off
constexpr float kRepick = 0.5f;       // [s] between target choices
constexpr float kPassed = 90;         // [m] this close, the pass is over
constexpr float kTurnBack = 300;      // [m] this far after a pass, turn in again
constexpr float kCrosshairSize = 64;  // [px] the crosshair picture
constexpr float kHumanGain = 0.5f;    // of the steering, for the human-limited bot
constexpr float kLookAhead = 120;     // [m] a building this close in front: climb
constexpr float kStuckMove = 4;       // [m] moved less than this in kStuckTime: jammed
constexpr float kStuckTime = 0.8f;    // [s]
constexpr float kBackOffTime = 1.5f;  // [s] of reverse throttle and climb

// What the bot goes after, nearest first: ground objectives still standing. Other kinds of
// target (helicopters, enemy jets) are added here.
GameObject* PickJetTarget(World& world, const Vector3& from) {
  GameObject* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  for (game::EnemyScript* e : world.FindObjectsOfType<game::EnemyScript>()) {
    if (e->isdead || !e->gameObject()->activeInHierarchy()) continue;
    const float d = Distance(from, e->transform()->position());
    if (d < bestD) bestD = d, best = e->gameObject();
  }
  return best;
}

// Where a player puts the crosshair: the middle of what shows of the target, not its foot, so
// the rounds strike it rather than the ground in front.
Vector3 AimPoint(const GameObject& target) {
  if (const auto* c = target.GetComponent<Collider>(); c && c->enabled())
    return c->worldBounds().center();
  return target.transform()->position();
}

float Clamp1(float v, float m) {
  return std::clamp(v, -m, m);
}

class JetMode final : public Mode {
 public:
  explicit JetMode(bool screenOnly) : screenOnly_(screenOnly) {}
  bool Frame(World& world, Pad& pad, float) override {
    GameObject* jet = world.Find("Player");
    auto* pc = jet ? jet->GetComponent<game::PlayerControl>() : nullptr;
    if (!pc || !pc->isActiveAndEnabled()) return false;
    if (Time::timeScale() == 0) return true;
    const float now = Time::time();
    const Transform& me = *jet->transform();

    if (!target_ || now >= nextPick_) {
      target_ = PickJetTarget(world, me.position());
      nextPick_ = now + kRepick;
    }
    GameObject* target = target_.get();
    // Jammed against a wall (the jet has all but stopped): a person backs off and climbs out.
    if (screenOnly_) {
      if (Distance(me.position(), stuckFrom_) > kStuckMove) {
        stuckFrom_ = me.position();
        stuckSince_ = now;
      } else if (now - stuckSince_ > kStuckTime) {
        backOffUntil_ = now + kBackOffTime;
        stuckSince_ = now;
      }
      if (now < backOffUntil_) {
        Throttle(pad, *pc, -0.8f);
        pad.Tilt({0, -kMaxTilt});
        return true;
      }
    }
    Throttle(pad, *pc, target ? 0.75f : 0.3f);
    if (!target) return true;

    const Vector3 at = AimPoint(*target);
    Vector3 to = at - me.position();
    const float dist = Magnitude(to);
    Vector2 tilt{0, 0};
    bool onTarget = false;
    GameObject* camObj = world.FindWithTag("Jet");
    Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    const Vector3 p = cam ? cam->WorldToScreenPoint(at) : Vector3(0, 0, -1);
    const float w = float(Screen::width()), h = float(Screen::height());
    const Vector2 aim = Crosshair();
    const Vector2 err{(p.x - aim.x) / w, (p.y - aim.y) / h};
    // After a pass over the target, fly on and climb before turning in for the next one: turning
    // on the spot keeps it out of the crosshair.
    if (dist < kPassed) extending_ = true;
    if (dist > kTurnBack) extending_ = false;
    if (extending_) {
      sumErr_ = {0, 0};
      tilt = {0, Clamp1((me.position().y - kCruise) / 60, 0.3f)};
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
      if (!screenOnly_) {
        Vector3 flatFwd = me.forward(), flatTo = to;
        flatFwd.y = flatTo.y = 0;
        off = SignedAngle(flatFwd, flatTo, vec::up);
      } else if (p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) {
        off = err.x * 90;  // on the screen, far from the crosshair: turn toward it
      } else if (const auto* marker = jet->GetComponent<game::ObjectiveMarker>();
                 marker && marker->shown()) {
        off = marker->angle();  // the arrow at the screen's edge says which way
      }
      tilt = {Clamp1(off / 45, kMaxTilt), Clamp1((me.position().y - kCruise) / 60, 0.3f)};
    }
    // Never fly into the ground head first: level out when low and still diving.
    if (me.position().y < 12 && tilt.y > 0) tilt.y = -0.2f;
    // A person sees the rooftops coming and pulls up early: late hands need room.
    if (screenOnly_ && BuildingAhead(me)) tilt.y = -kMaxTilt;
    pad.Tilt(tilt);

    // A red lock marker over the target: homing missiles. Else the gun, once it is under the
    // crosshair.
    Transform* homing = jet->transform()->Find("weapon/GuideMissile");
    auto* launcher = homing ? homing->gameObject()->GetComponent<game::WeaponLauncher>() : nullptr;
    if (launcher && launcher->lockedTarget() == target) {
      HoldButton(world, pad, "HUD/Missile", kMissileFinger);
      return true;
    }
    if (onTarget) fireUntil_ = now + kHoldFire;
    if (now < fireUntil_) HoldButton(world, pad, "HUD/Gun", kGunFinger);
    return true;
  }

 private:
  // A building in front of the nose or just under its line, as the screen shows it.
  static bool BuildingAhead(const Transform& me) {
    RaycastHit hit;
    for (const Vector3& dir : {me.forward(), Normalized(me.forward() - me.up() * 0.25f)})
      if (Physics::Raycast(me.position(), dir, hit, kLookAhead) && hit.collider &&
          hit.collider->CompareTag("buildings"))
        return true;
    return false;
  }

  // Where the crosshair is drawn: above the middle of the screen (pixels, origin bottom-left).
  static Vector2 Crosshair() {
    const float w = float(Screen::width()), h = float(Screen::height());
    return {std::floor(w / 2) - kCrosshairSize / 2 + h / 30,
            kCrosshairSize + std::floor(h / 2) - h / 30};
  }

  // A finger on the left stick, pushed up by the share of its travel. A finger that was not down
  // last frame goes down on the stick's middle first.
  void Throttle(Pad& pad, const game::PlayerControl& pc, float share) {
    auto* touch = pc.touchCtrl.get();
    if (!touch || touch->zones.empty()) return;
    const kits::TouchZone& z = touch->zones.front();
    const float w = float(Screen::width()), h = float(Screen::height());
    const Vector2 rest{z.restCenter.x * w, h - z.restCenter.y * h};
    const float travel = z.radius * kits::TouchController::LayoutScale();
    const int64_t frame = Time::frameCount();
    const bool down = stickFrame_ == frame - 1;
    // A panel still over the stick (the briefing going) would take the finger.
    const UISystem* ui = pc.world().FindSubsystem<UISystem>();
    if (!down && ui && ui->HitTest(rest)) return;
    pad.Hold(kStickFinger, down ? rest + Vector2(0, travel * share) : rest);
    stickFrame_ = frame;
  }

  static void HoldButton(World& world, Pad& pad, const char* path, int finger) {
    GameObject* jet = world.Find("Player");
    Transform* b = jet ? jet->transform()->Find(path) : nullptr;
    auto* rect = b ? b->gameObject()->GetComponent<UIRect>() : nullptr;
    if (!rect || rect->screenRect().width <= 0) return;
    pad.Hold(finger, rect->screenRect().center());
  }

  bool screenOnly_;
  Vector3 stuckFrom_{0, 0, 0};
  float stuckSince_ = 0, backOffUntil_ = -1;  // [s]
  Ref<GameObject> target_;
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
