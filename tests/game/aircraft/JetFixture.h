// A small world for the player's jet: the jet with its body, health and flight component, a gun,
// a missile launcher and a salvo launcher without projectiles (each shot only spends a round),
// the touch controls it reads, a chase camera tagged "Jet", a wreck template and a level
// controller, on a temporary saved store.
#pragma once

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/WorldFixture.h"
#include "game/aircraft/CameraSmoothFollow.h"
#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/PlayerHealthManager.h"
#include "game/aircraft/WeaponLauncher.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelManager.h"
#include "kits/touch/TouchController.h"

namespace sw::game::testing {

class JetFixture : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 50.0f;  // one physics step per frame

  JetFixture() : WorldFixture(kFrame) {}

  void SetUp() override {
    UseTempSave("jet");
    GameSettings::Reload();
    WorldFixture::SetUp();
    world_->time().fixedDeltaTime = kFrame;
    Input::Get().Reset();

    level_ = world_->CreateObject("GameController")->AddComponent<LevelManager>();
    level_->Objectives = 3;
    wreck_ = world_->CreateTemplate("Wreck");

    GameObject* touch = world_->CreateObject("Controls");
    touch_ = touch->AddComponent<kits::TouchController>();
    touch_->loadSettings = false;
    touch_->useMouse = false;

    GameObject* jet = world_->CreateObject("Player");
    jet->SetTag("Player");
    jet->transform()->SetPosition({0, 100, 0});
    body_ = jet->AddComponent<Rigidbody>();
    body_->useGravity = false;
    body_->freezeRotation = true;
    jet->AddComponent<BoxCollider>()->size = {4, 1, 4};
    health_ = jet->AddComponent<PlayerHealthManager>();
    GameObject* weapon = world_->CreateObject("weapon", jet->transform());
    gun_ = Launcher("Bullet", weapon);
    missiles_ = Launcher("GuideMissile", weapon);
    salvo_ = Launcher("Missile", weapon);
    jet_ = jet->AddComponent<PlayerControl>();
    jet_->touchCtrl = touch_;
    jet_->m_WeaponLauncher = missiles_;
    jet_->salvo_WeaponLauncher = salvo_;
    jet_->deadObj = wreck_;
    jet_->tiltSmoothing = 0;  // raw readings, so a step shows the tilt it was given
    jet_->tiltDeadZone = 0;

    GameObject* cam = world_->CreateObject("JetCamera");
    cam->SetTag("Jet");
    follow_ = cam->AddComponent<CameraSmoothFollow>();
    follow_->Target = jet;
    follow_->Offset = {20, 0.3f, 12};
  }

  void TearDown() override {
    WorldFixture::TearDown();
    GameSettings::Reload();
  }

  // Fires at every call (no fire rate), from a magazine that never runs dry in a test.
  WeaponLauncher* Launcher(const char* name, GameObject* weapon) {
    auto* l = world_->CreateObject(name, weapon->transform())->AddComponent<WeaponLauncher>();
    l->FireRate = -1;
    l->Ammo = l->AmmoMax = kRounds;
    return l;
  }
  static int Shots(const WeaponLauncher* l) { return kRounds - l->Ammo; }
  static constexpr int kRounds = 100000;

  LevelManager* level_ = nullptr;
  GameObject* wreck_ = nullptr;
  kits::TouchController* touch_ = nullptr;
  Rigidbody* body_ = nullptr;
  PlayerHealthManager* health_ = nullptr;
  WeaponLauncher* gun_ = nullptr;
  WeaponLauncher* missiles_ = nullptr;
  WeaponLauncher* salvo_ = nullptr;
  PlayerControl* jet_ = nullptr;
  CameraSmoothFollow* follow_ = nullptr;
};

}  // namespace sw::game::testing
