// The hostile templates as missions place them: a patrol boat on its route firing at the jet
// and sunk by a blast (its wake stops, its fires burn on), a turret turning toward a tank and
// shooting, the tracer gun lobbing its first round along its barrel.
#include <string>

#include "HostilesFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "game/damage/DamageShoot.h"
#include "game/enemies/PatrolMoveController.h"
#include "game/hostiles/ManageHealth.h"
#include "game/hostiles/ShootBullet.h"

namespace sw::game::testing {
namespace {

using HostileTemplates = HostilesFixture;

void Load(World& world, const char* text) {
  world.AwakeObjects(LoadSceneText(world, text, "hostiles.json").roots);
}

int Rounds(const char* name) {
  int n = 0;
  for (GameObject* go : FindGameObjectsWithTag("bullet")) n += go->name() == name;
  return n;
}

TEST_F(HostileTemplates, PatrolBoatDrivesItsRouteShootsAndSinksUnderABlast) {
  Load(*world_, R"({"objects": [
    {"name": "Player", "position": [0, 40, 60]},
    {"name": "Route", "components": [{"type": "PatrolRoute", "patrolPoints": ["/Route/A", "/Route/B"]}],
     "children": [
       {"name": "A", "position": [0, 0, 0], "components": [{"type": "PatrolPoint"}]},
       {"name": "B", "position": [0, 0, 120], "components": [{"type": "PatrolPoint"}]}]},
    {"name": "Hostiles", "children": [
      {"template": "patrol_boat", "name": "PatrolBoat1", "position": [0, 0, -5],
       "components": [{"type": "PatrolMoveController", "patrolRoute": "/Route"}]}]}
  ]})");
  GameObject* boat = world_->Find("PatrolBoat1");
  ASSERT_NE(boat, nullptr);
  Seconds(4);
  EXPECT_GT(boat->transform()->position().z, 30.0f) << "under way along the route";
  EXPECT_GT(Rounds("bullet_enemy(Clone)"), 0) << "the deck gun fires at the jet";
  auto* wake = boat->transform()->Find("Wake")->GetComponent<ParticleSystem>();
  EXPECT_TRUE(wake->isEmitting());

  // A missile's blast beside the hull: the hull collider is a ship part, so the boat's
  // DamageControl takes it and its hit points end.
  GameObject* missile = world_->CreateObject("missile");
  missile->transform()->SetPosition(boat->transform()->position() + Vector3(6, 1, 0));
  auto* blast = missile->AddComponent<DamageShoot>();
  blast->Explosive = true;
  blast->Damage = 100;
  blast->Active();
  auto* health = boat->GetComponent<ManageHealth>();
  ASSERT_TRUE(health->dead());
  Frames(1);
  EXPECT_EQ(boat->GetComponent<PatrolMoveController>(), nullptr);
  EXPECT_EQ(boat->GetComponentInChildren<ShootBullet>(), nullptr);
  EXPECT_FALSE(wake->isEmitting()) << "no wake behind a sinking boat";
  int fires = 0;
  for (ParticleSystem* p : boat->GetComponentsInChildren<ParticleSystem>())
    fires += p->isEmitting();
  EXPECT_GT(fires, 0) << "its fires burn on";
  Ref<GameObject> sinking = boat;
  Seconds(8);
  EXPECT_EQ(sinking, nullptr) << "gone below -10";
}

TEST_F(HostileTemplates, TurretTurnsTowardTheTankAndItsGunnerShoots) {
  Load(*world_, R"({"objects": [
    {"name": "Player", "position": [0, 45, 150]},
    {"name": "Tank", "position": [-60, 0, 0]},
    {"template": "turret", "name": "Turret1", "position": [0, 0, 0]}
  ]})");
  GameObject* turret = world_->Find("Turret1");
  Seconds(3.5f);
  EXPECT_TRUE(Near(turret->transform()->forward(), vec::left, 1e-2f));
  EXPECT_GT(Rounds("bullet_enemy(Clone)"), 3);
}

TEST_F(HostileTemplates, TracerGunLobsItsFirstRoundAlongTheBarrel) {
  Load(*world_, R"({"objects": [
    {"template": "tracer_gun", "name": "TracerGun1", "position": [0, 0, 0]}
  ]})");
  Seconds(5.05f);
  GameObject* round = world_->Find("tracer_bullet(Clone)");
  ASSERT_NE(round, nullptr);
  const Vector3 v = round->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(Magnitude(v), 20, 1.0f);
  EXPECT_NEAR(Angle(v, {0, 0.574f, 0.819f}), 0, 3) << "35 deg up, straight ahead";
}

}  // namespace
}  // namespace sw::game::testing
