// The bot's hero on foot: picks the nearest enemy still standing, walks to it over the navmesh,
// turns to face it, then kicks soldiers (a kick volume hurts them; the next kick waits until the
// volume has gone off, or it would not strike again) and punches and kicks brutes. It sidesteps
// when it stops making way, and backs off when hurt and crowded by brutes. It uses the hero's
// power through its on-screen button when the button is there and can be pressed: the thrower
// squares up to a foe in the open and throws, the flier takes off near a foe and taps the foes
// below to beam them, the speedster sprints at a distant foe.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Bot.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/enemies/EnemyScript.h"
#include "game/hero/SpawnPrefabs.h"
#include "game/hero/ThrowWeb.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/PlayerController.h"

namespace sw::bot {

namespace {

constexpr float kRepath = 0.3f;         // [s] between path queries
constexpr float kCornerReached = 0.6f;  // [m]
constexpr float kSoldierReach = 1.1f;   // [m] centre to centre, where the kick lands
constexpr float kBruteReach = 1.3f;     // [m] the kit's melee reach
constexpr float kFacing = 20;           // [deg] close enough to strike
// After a kick the volume stays on for its window; the next kick's volume must come on after
// that, or the soldier is not entered again.
constexpr float kKickEvery = game::ThrowWeb::kHitWindow + 0.2f;  // [s]
constexpr float kStrikeEvery = 0.5f;                             // [s] against brutes
constexpr float kStuckTime = 1.5f;                               // [s]
constexpr float kStuckDistance = 0.5f;                           // [m] less than this is stuck
constexpr float kSidestep = 0.6f;                                // [s]
constexpr float kHurt = 35;                                      // hero health
constexpr float kBackOff = 0.8f;                                 // [s]
constexpr float kThrowNear = 2.5f, kThrowFar = 13;               // [m] to the foe
constexpr float kThrowAim = 3;                                   // [deg] off the foe to throw
constexpr float kAimPatience = 1.2f;                             // [s] to square up
constexpr float kFlyNear = 12;                                   // [m] a foe this close: take off
constexpr float kBeamEvery = 0.3f;                               // [s] between beam taps
constexpr float kSprintFar = 6;                                  // [m] a foe this far: sprint
constexpr float kTapGap = 0.1f;  // [s] a tap is down one frame and up the next: leave room

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

struct Target {
  Ref<GameObject> object;
  bool soldier = false;
};

class HeroMode final : public Mode {
 public:
  bool Frame(World& world, Pad& pad, float) override {
    GameObject* hero = game::SpawnPrefabs::currentPlayer.get();
    auto* pc = hero ? hero->GetComponent<kits::PlayerController>() : nullptr;
    if (!pc || pc->isDead || !hero->activeInHierarchy()) return false;
    if (Time::timeScale() == 0) return true;  // nothing moves: nothing to do
    const float now = Time::time();
    const Vector3 at = hero->transform()->position();

    if (!Alive(target_) || now >= nextPick_) {
      Pick(world, at);
      nextPick_ = now + kRepath;
    }
    GameObject* foe = target_.object.get();
    if (!foe) return true;  // all down: the mission ends by itself
    const Vector3 to = Flat(foe->transform()->position() - at);
    const float dist = Magnitude(to);

    if (!pc->isActiveAndEnabled()) {  // in the air: the controls are the beam's
      Beam(pad, now);
      return true;
    }
    if (UsePower(world, pad, *hero, *foe, to, dist, now)) return true;

    if (now < backOffUntil_) {
      Walk(pad, -to, 1);
      return true;
    }
    if (pc->currentHealth < kHurt && BrutesNear(world, at) >= 2 && now > backOffUntil_ + 3) {
      backOffUntil_ = now + kBackOff;
      Walk(pad, -to, 1);
      return true;
    }

    const float reach = target_.soldier ? kSoldierReach : kBruteReach;
    if (dist > reach) {
      Vector3 dir = Toward(world, at, foe->transform()->position(), now);
      if (now < sidestepUntil_) dir = Cross(vec::up, dir) * sidestepSide_ + dir * 0.3f;
      Walk(pad, dir, 1);
      WatchProgress(at, now);
      return true;
    }
    progressSince_ = now;
    progressFrom_ = at;
    const float off = Angle(Flat(hero->transform()->forward()), to);
    if (off > kFacing) {
      Walk(pad, to, 0.35f);  // turn toward it, barely stepping
      return true;
    }
    if (target_.soldier) {
      if (now - lastStrike_ >= kKickEvery) {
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
  // A power button the player sees and can press now.
  GameObject* Usable(World& world, Ref<GameObject>& cache, const char* path) {
    if (!cache) cache = world.Find(path);
    GameObject* go = cache.get();
    auto* b = go ? go->GetComponent<Button>() : nullptr;
    return b && b->IsInteractable() ? go : nullptr;
  }

  bool Tap(Pad& pad, GameObject& widget, float now) {
    if (now - lastTap_ < kTapGap || !pad.TapWidget(widget)) return false;
    lastTap_ = now;
    return true;
  }

  // True when the power took this frame's hands.
  bool UsePower(World& world, Pad& pad, GameObject& hero, GameObject& foe, const Vector3& to,
                float dist, float now) {
    if (GameObject* fly = Usable(world, fly_, "/HUD/FlyButton")) {
      if (dist < kFlyNear) return Tap(pad, *fly, now);
      return false;
    }
    if (GameObject* run = Usable(world, run_, "/HUD/RunButton")) {
      if (dist > kSprintFar && Time::timeScale() == 1 && now - lastSprint_ > 1 &&
          Tap(pad, *run, now)) {
        lastSprint_ = now;
        return true;
      }
      return false;
    }
    GameObject* web = Usable(world, throw_, "/HUD/ThrowButton");
    if (!web || dist < kThrowNear || dist > kThrowFar || now < noAimUntil_ ||
        !InTheOpen(hero, foe)) {
      aimSince_ = -1;
      return false;
    }
    if (aimSince_ < 0) aimSince_ = now;
    if (now - aimSince_ > kAimPatience) {  // it keeps slipping away: fight on foot a while
      noAimUntil_ = now + 2;
      aimSince_ = -1;
      return false;
    }
    if (Angle(Flat(hero.transform()->forward()), to) > kThrowAim) {
      Walk(pad, to, 0.35f);  // square up, barely stepping
      return true;
    }
    aimSince_ = -1;
    return Tap(pad, *web, now);
  }

  // Nothing solid between the hero's hand and the foe's chest.
  static bool InTheOpen(GameObject& hero, GameObject& foe) {
    const Vector3 from = hero.transform()->position() + Vector3(0, 1.25f, 0);
    const Vector3 at = foe.transform()->position() + Vector3(0, 1.25f, 0);
    RaycastHit hit;
    if (!Physics::Linecast(from, at, hit)) return true;
    return hit.transform && (hit.transform->IsChildOf(foe.transform()) ||
                             hit.transform->IsChildOf(hero.transform()));
  }

  // Taps the nearest foe on the screen while the beam is ready.
  void Beam(Pad& pad, float now) {
    Camera* cam = Camera::main();
    GameObject* foe = target_.object.get();
    if (!cam || !foe || now - lastTap_ < kBeamEvery) return;
    const Vector3 p = cam->WorldToScreenPoint(foe->transform()->position() + Vector3(0, 0.9f, 0));
    const PixelRect r = cam->pixelRect();
    if (p.z <= 0 || p.x < r.x || p.y < r.y || p.x > r.x + r.width || p.y > r.y + r.height) return;
    pad.Tap(Vector2(p.x, p.y));
    lastTap_ = now;
  }

  static bool Alive(const Target& t) {
    GameObject* go = t.object.get();
    if (!go || !go->activeInHierarchy()) return false;
    if (t.soldier) {
      auto* s = go->GetComponent<game::EnemyScript>();
      return s && !s->isdead;
    }
    auto* e = go->GetComponent<kits::EnemyAI>();
    return e && !e->dead();
  }

  void Pick(World& world, const Vector3& at) {
    Target best;
    float bestD = kInfinity;
    auto consider = [&](GameObject* go, bool soldier) {
      const float d = SqrMagnitude(Flat(go->transform()->position() - at));
      // Stay on the one being fought unless another is much closer.
      const float bias = go == target_.object.get() ? 0.6f : 1.0f;
      if (d * bias < bestD) {
        bestD = d * bias;
        best = {go, soldier};
      }
    };
    for (game::EnemyScript* s : world.FindObjectsOfType<game::EnemyScript>())
      if (!s->isdead) consider(s->gameObject(), true);
    // A brute whose AI sleeps (the training's, until his turn) stands there all the same.
    for (kits::EnemyAI* e : world.FindObjectsOfType<kits::EnemyAI>(true))
      if (!e->dead() && e->gameObject()->activeInHierarchy()) consider(e->gameObject(), false);
    target_ = best;
  }

  static int BrutesNear(World& world, const Vector3& at) {
    int n = 0;
    for (kits::EnemyAI* e : world.FindObjectsOfType<kits::EnemyAI>())
      if (!e->dead() && Magnitude(Flat(e->transform()->position() - at)) < 2.5f) ++n;
    return n;
  }

  // The way to go now: along the navmesh path when there is one, else straight.
  Vector3 Toward(World& world, const Vector3& at, const Vector3& goal, float now) {
    if (now >= nextPath_) {
      nextPath_ = now + kRepath;
      corners_.clear();
      if (Navigation* nav = world.FindSubsystem<Navigation>())
        nav->CalculatePath(at, goal, corners_);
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
  static void Walk(Pad& pad, const Vector3& world, float amount) {
    if (SqrMagnitude(world) < 1e-6f) return;
    Vector3 fwd = vec::forward;
    if (Camera* cam = Camera::main()) fwd = Flat(cam->transform()->forward());
    if (SqrMagnitude(fwd) < 1e-6f) fwd = vec::forward;
    fwd = Normalized(fwd);
    const Vector3 right = Cross(vec::up, fwd);
    const Vector3 d = Normalized(world);
    pad.Stick(Vector2(Dot(d, right), Dot(d, fwd)) * amount);
  }

  Ref<GameObject> fly_, run_, throw_;
  float lastTap_ = -10, lastSprint_ = -10, aimSince_ = -1, noAimUntil_ = -10;
  Target target_;
  float nextPick_ = 0, nextPath_ = 0, lastStrike_ = -10;
  bool punchNext_ = true;
  std::vector<Vector3> corners_;
  Vector3 progressFrom_{0, 0, 0};
  float progressSince_ = 0, sidestepUntil_ = -1, sidestepSide_ = 1, backOffUntil_ = -10;
};

}  // namespace

std::unique_ptr<Mode> MakeHeroMode() {
  return std::make_unique<HeroMode>();
}

}  // namespace sw::bot
