// A small air-combat world for the launchers: a stand-in for the player's jet wired the way the
// jet template is ("Player" with the Indicator, its gun at "Player/weapon/Bullet"), a chase
// camera tagged "Jet" behind it, and shell and missile templates with bodies that only their
// launch moves.
#pragma once

#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/WorldFixture.h"
#include "game/aircraft/Indicator.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game::testing {

class LauncherFixture : public WorldFixture {
 protected:
  // Frames of 1/64 s add up exactly, so time comparisons in the launcher land on known frames.
  static constexpr float kFrame = 1.0f / 64.0f;

  LauncherFixture() : WorldFixture(kFrame, 11) {}

  void NewWorld() override {
    WorldFixture::NewWorld();
    shell_ = Template("shell", "bullet");
  }

  // A projectile template: a light body without gravity and a small sphere.
  GameObject* Template(const char* name, const char* tag, float mass = 1) {
    GameObject* t = world_->CreateTemplate(name);
    t->SetTag(tag);
    auto* rb = t->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = mass;
    t->AddComponent<SphereCollider>()->radius = 0.1f;
    return t;
  }

  // A launcher on its own, looking along +z from the origin, with one launch point 1 m ahead.
  WeaponLauncher* Gun(const char* name = "Gun") {
    GameObject* go = world_->CreateObject(name);
    auto* w = go->AddComponent<WeaponLauncher>();
    GameObject* out = world_->CreateObject("out", go->transform());
    out->transform()->SetLocalPosition({0, 0, 1});
    w->ShellOuter.push_back(out->transform());
    w->Shell = shell_;
    return w;
  }

  // The stand-in jet at the origin looking along +z, its collider around it, its camera 12 m
  // behind at the height of the jet's back (so the crosshair's ray passes through the jet),
  // and the launcher at Player/weapon/<name> with its launch point just ahead of the nose. As
  // in the missions, the jet sits under the mission's object.
  WeaponLauncher* JetLauncher(const char* name = "Bullet") {
    mission_ = world_->CreateObject("Mission");
    GameObject* jet = world_->CreateObject("Player", mission_->transform());
    jet->SetTag("Player");
    jet->AddComponent<BoxCollider>()->size = {8, 2, 8};
    jet->AddComponent<Rigidbody>()->isKinematic = true;
    jet->AddComponent<Indicator>()->Crosshair = Texture::Generate("crosshair");
    GameObject* weapon = world_->CreateObject("weapon", jet->transform());
    GameObject* gun = world_->CreateObject(name, weapon->transform());
    gun->transform()->SetLocalPosition({0, -0.5f, 2});
    auto* w = gun->AddComponent<WeaponLauncher>();
    GameObject* out = world_->CreateObject("out", gun->transform());
    out->transform()->SetLocalPosition({0, 0, 3});
    w->ShellOuter.push_back(out->transform());
    w->Shell = shell_;
    GameObject* cam = world_->CreateObject("ChaseCamera");
    cam->SetTag("Jet");
    cam->transform()->SetPosition({0, 0, -12});
    cam->AddComponent<Camera>()->farClipPlane = 3000;
    return w;
  }

  // Live shells (clones of the shell template).
  int Shells() const { return int(world_->FindGameObjectsWithTag("bullet").size()); }

  // Calls Shoot every frame for n frames; the frames (1-based) that fired a shell.
  std::vector<int> HoldFire(WeaponLauncher& w, int n) {
    std::vector<int> fired;
    for (int i = 1; i <= n; ++i) {
      const int before = Shells();
      w.Shoot();
      if (Shells() > before) fired.push_back(i);
      world_->Step(kFrame);
    }
    return fired;
  }

  // The jet of the last JetLauncher, which owns what its launchers fire.
  static GameObject* Jet(const WeaponLauncher& w) {
    return w.transform()->parent()->parent()->gameObject();
  }

  GameObject* shell_ = nullptr;
  GameObject* mission_ = nullptr;  // holds the jet and what a test puts in the mission
};

}  // namespace sw::game::testing
