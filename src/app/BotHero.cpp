// The bot's hero on foot: picks the nearest enemy still standing, walks to it over the navmesh,
// turns to face it, then kicks soldiers (a kick volume hurts them; the next kick waits until the
// volume has gone off, or it would not strike again) and punches and kicks brutes. It sidesteps
// when it stops making way, and backs off when hurt and crowded by brutes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Bot.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Camera.h"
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
    for (kits::EnemyAI* e : world.FindObjectsOfType<kits::EnemyAI>())
      if (!e->dead()) consider(e->gameObject(), false);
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
