// A small world for the soldier and the hero's hit volumes: a hero, soldiers built in code
// with the parts a soldier template has, a level controller to count objectives, physics.
#pragma once

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/WorldFixture.h"
#include "game/enemies/EnemyScript.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::game::testing {

// Notes the game time of every bullet clone.
class ShotProbe : public Behaviour {
 public:
  // Static, because the clones are made by the code under test and a test has no pointer to them.
  // It outlives the world, so SetUp empties it.
  inline static std::vector<float> times;
  void Awake() override { times.push_back(Time::time()); }
  static void Describe(TypeInfo<ShotProbe>&) {}
};

class CombatFixture : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // The base is built before this class's members; kFrame can be passed to it only because it is a
  // compile-time constant.
  CombatFixture() : WorldFixture(kFrame) {}

  void SetUp() override {
    WorldFixture::SetUp();
    // The probe's type is registered before the template below gets one.
    TypeRegistry::Get().Register<ShotProbe, Behaviour>("ShotProbe");
    ShotProbe::times.clear();
    // The manager is a single shared instance, so a status left by an earlier test would still be
    // there.
    GameManager::Instance().GameStatus.clear();
    GameObject* h = world_->CreateObject("Hero");
    h->SetTag("Player");
    hero_ = h;
    SpawnPrefabs::currentPlayer = h;
    GameObject* gc = world_->CreateObject("GameController");
    level_ = gc->AddComponent<LevelManager>();
    // A kill that counts as an objective shows as 4.
    level_->Objectives = 5;
    shot_ = world_->CreateTemplate("Shot");
    shot_->AddComponent<ShotProbe>();
  }

  void TearDown() override {
    WorldFixture::TearDown();
    // This static reference would otherwise outlast the hero of this test.
    SpawnPrefabs::currentPlayer.Reset();
  }

  // A soldier with its model, bar sprites, muzzle, capsule, kinematic body and marker.
  EnemyScript* Soldier(Vector3 at, float maxRange = 400) {
    GameObject* s = world_->CreateObject("PatrolBot");
    s->transform()->SetPosition(at);
    auto* rb = s->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* cap = s->AddComponent<CapsuleCollider>();
    cap->center = {0, 1, 0};
    cap->radius = 0.4f;
    s->AddComponent<kits::MinimapMarker>();
    GameObject* model = world_->CreateObject("Model", s->transform());
    auto* anim = model->AddComponent<Animation>();
    // The states have only a name and a length, enough for a test to tell which one is playing.
    for (const char* name : {"idle_2", "walk", "super_shot", "get_damage", "die_knees"}) {
      AnimationState st;
      st.name = name;
      st.length = 0.5f;
      st.loop = true;
      anim->states.push_back(st);
    }
    GameObject* bar = world_->CreateObject("enemyhealth", s->transform());
    world_->CreateObject("Fill", bar->transform());
    world_->CreateObject("Shine", bar->transform());
    GameObject* turret = world_->CreateObject("Turret", s->transform());
    GameObject* muzzle = world_->CreateObject("bulletPos", turret->transform());
    // For an unturned soldier at {2, 0, 3} the muzzle is at {2, 1.4, 3.6}, 0.2 m outside its own
    // capsule.
    muzzle->transform()->SetLocalPosition({0, 1.4f, 0.6f});
    // Added last, when the parts above are in place. Its fields are filled in after that, so step
    // the world only once this has returned.
    auto* e = s->AddComponent<EnemyScript>();
    e->enemy = model;
    e->bullet = shot_;
    e->maxRange = maxRange;
    return e;
  }

  // The result refers to the animation's own string; copy it to compare poses across frames.
  static const std::string& Pose(const EnemyScript& e) {
    return e.enemy->GetComponent<Animation>()->currentState();
  }

  Ref<GameObject> hero_;
  // Plain pointers to what the world owns: use them only while the test's world exists.
  LevelManager* level_ = nullptr;
  GameObject* shot_ = nullptr;
};

}  // namespace sw::game::testing
