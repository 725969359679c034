// A small air-combat world: projectiles with real bodies flying into targets, effect and wreck
// templates that note where they appear, and receivers of "SetDamage" that note what they took.
// Built on the soldiers' fixture for its level controller, its hero and its soldiers.
#pragma once

#include <string>
#include <vector>

#include "game/damage/DamageControl.h"
#include "game/damage/DamageManager.h"
#include "game/damage/DamageShoot.h"
#include "game/enemies/CombatFixture.h"

namespace sw::game::testing {

// Notes every effect or wreck clone as it appears.
class Spawned : public Behaviour {
 public:
  struct Note {
    std::string name;
    Vector3 at;
  };
  inline static std::vector<Note> notes;
  static int Count(const std::string& name) {
    int n = 0;
    for (const Note& s : notes) n += s.name == name;
    return n;
  }
  void Awake() override { notes.push_back({gameObject()->name(), transform()->position()}); }
  static void Describe(TypeInfo<Spawned>&) {}
};

// Answers "SetDamage" as a target's own hit points would.
class Taken : public Behaviour {
 public:
  std::vector<int> amounts;
  void SetDamage(int d) { amounts.push_back(d); }
  static void Describe(TypeInfo<Taken>& t) { t.Method("SetDamage", &Taken::SetDamage); }
};

class DamageFixture : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    TypeRegistry::Get().Register<Spawned, Behaviour>("Spawned");
    TypeRegistry::Get().Register<Taken, Behaviour>("Taken");
    Spawned::notes.clear();
    boom_ = Template("Boom");
    splash_ = Template("Splash");
  }

  // A fresh world for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  GameObject* Template(const char* name) {
    GameObject* t = world_->CreateTemplate(name);
    t->AddComponent<Spawned>();
    return t;
  }

  // A round of radius 0.2 m flying at velocity from at, with no gravity.
  DamageShoot* Round(const char* tag, Vector3 at, Vector3 velocity, bool explosive = false,
                     int damage = 7) {
    GameObject* p = world_->CreateObject(explosive ? "Missile" : "Bullet");
    p->SetTag(tag);
    p->transform()->SetPosition(at);
    p->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* rb = p->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity(velocity);
    auto* d = p->AddComponent<DamageShoot>();
    d->Explosive = explosive;
    d->Damage = damage;
    d->Effect = boom_;
    d->waterEffecet = splash_;
    return d;
  }

  // A 1 m box (static unless a body is asked for) at a point.
  GameObject* Box(const char* name, Vector3 at, Transform* parent = nullptr) {
    GameObject* b = world_->CreateObject(name, parent);
    b->transform()->SetPosition(at);
    b->AddComponent<BoxCollider>();
    return b;
  }
  Rigidbody* Body(GameObject* go, bool kinematic = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = kinematic;
    return rb;
  }
  // A target that hands damage on through its DamageControl.
  Taken* Target(const char* name, Vector3 at) {
    GameObject* t = Box(name, at);
    t->AddComponent<DamageControl>();
    return t->AddComponent<Taken>();
  }

  GameObject* boom_ = nullptr;
  GameObject* splash_ = nullptr;
};

}  // namespace sw::game::testing
