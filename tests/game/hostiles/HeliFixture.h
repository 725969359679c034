// A small world for the helicopters: a plain "Player" object to hunt, helicopters built in code
// with the parts the templates give them (flight, weapon, barrels, muzzles), and boxes to serve
// as walls, ground and projectiles crossing the probe rays.
#pragma once

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/WorldFixture.h"
#include "game/hostiles/HelicopterBehaviourF.h"
#include "game/hostiles/ShootGuideMissile.h"

namespace sw::game::testing {

// Notes every clone of a projectile template: when, where and which way it set off.
class HeliShotProbe : public Behaviour {
 public:
  struct Shot {
    float time;
    Vector3 position;
    Quaternion rotation;
    int64_t frame;
    bool missile;  // else a round
  };
  inline static std::vector<Shot> shots;
  void Awake() override {
    shots.push_back({Time::time(), transform()->position(), transform()->rotation(),
                     Time::frameCount(), name().starts_with("Missile")});
  }
  static void Describe(TypeInfo<HeliShotProbe>&) {}
};

class HeliFixture : public WorldFixture {
 protected:
  using State = HelicopterBehaviourF::HeliState;
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kHeliLayer = 9;

  HeliFixture() : WorldFixture(kFrame) {}

  void SetUp() override {
    WorldFixture::SetUp();
    TypeRegistry::Get().Register<HeliShotProbe, Behaviour>("HeliShotProbe");
    player_ = world_->CreateObject("Player");
    player_->SetTag("Player");
    missile_ = Projectile("Missile");
    bullet_ = Projectile("Round");
    HeliShotProbe::shots.clear();
  }

  GameObject* Projectile(const char* name) {
    GameObject* t = world_->CreateTemplate(name);
    t->AddComponent<HeliShotProbe>();
    return t;
  }

  // An attack helicopter at `at` facing `yaw` degrees from +z, in `state`, with a box body on
  // its own layer (which its rays do not see), two barrels and their muzzles.
  HelicopterBehaviourF* Heli(Vector3 at, float yaw = 0, State state = State::Attack) {
    GameObject* h = world_->CreateObject("HelicopterEnemy");
    h->SetLayer(kHeliLayer);
    h->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
    h->AddComponent<Rigidbody>()->isKinematic = true;
    h->AddComponent<BoxCollider>()->size = {3, 2, 8};
    auto* gun = h->AddComponent<ShootGuideMissile>();
    GameObject* pod = world_->CreateObject("MissilePos", h->transform());
    pod->transform()->SetLocalPosition({0, -1.2f, 2});
    gun->shootPos = pod->transform();
    gun->missile = missile_;
    gun->bullet = bullet_;
    for (float side : {-1.5f, 1.5f}) {
      GameObject* barrel = world_->CreateObject("Barrel", h->transform());
      barrel->transform()->SetLocalPosition({side, -0.8f, 3});
      gun->shootBulletPos.push_back(barrel->transform());
      auto* muzzle = barrel->AddComponent<ParticleSystem>();
      muzzle->emissionEnabled = false;
      gun->muzzles.push_back(muzzle);
    }
    auto* f = h->AddComponent<HelicopterBehaviourF>();
    f->detectLayers = ~Physics::LayerMask(kHeliLayer);
    f->heliState = state;
    return f;
  }

  // A static box centred at `centre`.
  GameObject* Box(Vector3 centre, Vector3 size, const char* tag = "Untagged") {
    GameObject* b = world_->CreateObject("Box");
    b->SetTag(tag);
    b->transform()->SetPosition(centre);
    b->AddComponent<BoxCollider>()->size = size;
    return b;
  }

  static bool Shootable(const HelicopterBehaviourF& f) {
    return f.GetComponent<ShootGuideMissile>()->shootable;
  }

  Ref<GameObject> player_;  // empty once a test has destroyed it
  GameObject* missile_ = nullptr;
  GameObject* bullet_ = nullptr;
};

}  // namespace sw::game::testing
