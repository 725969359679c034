// A small sky for the enemy jet: a plain "Player" object (without a collider, so the jets' rays
// pass it) and jets built in code with the parts the jet template has (rigid body without
// gravity, collider, flight model, pilot, weapon controller). Frames step at 60 a second.
#pragma once

#include "engine/physics/Physics.h"
#include "game/WorldFixture.h"
#include "game/hostiles/AIController.h"
#include "game/hostiles/FlightSystem.h"
#include "game/hostiles/WeaponController.h"

namespace sw::game::testing {

class EnemyJetFixture : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EnemyJetFixture() : WorldFixture(kFrame, 7) {}

  void SetUp() override {
    WorldFixture::SetUp();
    player_ = world_->CreateObject("Player");
    player_->SetTag("Player");
  }

  struct Jet {
    GameObject* go = nullptr;
    Rigidbody* rb = nullptr;
    FlightSystem* flight = nullptr;
    AIController* ai = nullptr;
  };

  // A jet at `at` heading along `euler`; the flight model and the pilot as asked.
  Jet MakeJet(Vector3 at, Vector3 euler = {0, 0, 0}, bool flying = true, bool piloted = true) {
    Jet j;
    j.go = world_->CreateObject("f16a");
    j.go->SetTag("Enemy");
    j.go->transform()->SetPosition(at);
    j.go->transform()->SetEulerAngles(euler);
    j.rb = j.go->AddComponent<Rigidbody>();
    j.rb->useGravity = false;
    auto* box = j.go->AddComponent<BoxCollider>();
    box->size = {8, 2, 12};
    auto* weapons = j.go->AddComponent<WeaponController>();
    j.flight = j.go->AddComponent<FlightSystem>();
    j.flight->WeaponControl = weapons;  // found at start too, but a jet held still never starts
    j.flight->SetEnabled(flying);
    j.ai = j.go->AddComponent<AIController>();
    j.ai->SetEnabled(piloted);
    return j;
  }

  // A box collider with a name and tag, centred at `at`.
  GameObject* Block(const char* name, const char* tag, Vector3 at, Vector3 size = {20, 20, 2}) {
    GameObject* b = world_->CreateObject(name);
    b->SetTag(tag);
    b->transform()->SetPosition(at);
    b->AddComponent<BoxCollider>()->size = size;
    return b;
  }

  GameObject* player_ = nullptr;
};

}  // namespace sw::game::testing
