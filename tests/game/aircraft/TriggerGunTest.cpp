// BulletCS and MissileCS: the trigger, the shot interval and the counted magazine.
#include <gtest/gtest.h>

#include <vector>

#include "LauncherFixture.h"
#include "game/aircraft/BulletCS.h"
#include "game/aircraft/MissileCS.h"
#include "game/hostiles/MoverBullet.h"

namespace sw::game::testing {
namespace {

class TriggerGunTest : public LauncherFixture {
 protected:
  // A gun on a moving carrier body in a convoy, its two muzzles 1 m to either side.
  template <class G>
  G* Mount() {
    GameObject* convoy = world_->CreateObject("Convoy");
    GameObject* carrier = world_->CreateObject("Truck", convoy->transform());
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->useGravity = false;
    carrier->AddComponent<BoxCollider>();
    rb->SetVelocity({0, 0, 5});
    GameObject* go = world_->CreateObject("Gun", carrier->transform());
    auto* g = go->AddComponent<G>();
    for (float x : {-1.0f, 1.0f}) {
      GameObject* m = world_->CreateObject("muzzle", go->transform());
      m->transform()->SetLocalPosition({x, 0, 2});
      g->bulletpos.push_back(m->transform());
    }
    return g;
  }
};

TEST_F(TriggerGunTest, HeldTriggerFiresPairsAtTheIntervalUntilTheMagazineIsEmpty) {
  shell_->AddComponent<MoverBullet>()->Lifetime = 10;
  BulletCS* gun = Mount<BulletCS>();
  gun->bullet = shell_;
  gun->bulletCapacity = gun->bulletCount = 3;
  gun->forceShoot = 100;
  Frames(16);  // t = 0.25: past the first interval
  gun->SetTriggerState(true);
  EXPECT_EQ(Shells(), 2) << "a newly held trigger fires at once";
  gun->SetTriggerState(true);
  EXPECT_EQ(Shells(), 2) << "holding it again changes nothing";
  Frames(64);  // 1 s of physics steps: two more shots at 0.175 s, then the magazine is dry
  EXPECT_EQ(Shells(), 6);
  EXPECT_EQ(gun->bulletCount, 0);
  gun->Reload();
  EXPECT_EQ(gun->bulletCount, 3);
  Frames(16);
  EXPECT_EQ(Shells(), 8);
  gun->SetTriggerState(false);
  Frames(64);
  EXPECT_EQ(Shells(), 8);

  // Every round knows who fired it: the vehicle the gun rides on, not the convoy above it.
  for (GameObject* b : world_->FindGameObjectsWithTag("bullet"))
    EXPECT_EQ(b->GetComponent<MoverBullet>()->Owner.get(),
              gun->transform()->parent()->gameObject());
}

TEST_F(TriggerGunTest, RoundLeavesWithTheCarriersVelocityAndItsPush) {
  BulletCS* gun = Mount<BulletCS>();
  gun->bullet = shell_;
  gun->forceShoot = 100;  // 100 N for one 0.02 s step on 1 kg: 2 m/s
  Frames(16);
  gun->SetTriggerState(true);
  gun->SetTriggerState(false);
  std::vector<GameObject*> shots = world_->FindGameObjectsWithTag("bullet");
  ASSERT_EQ(shots.size(), 2u);
  Ref<GameObject> b = shots[0];
  Frames(2);
  EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().z, 7, 1e-3f);
}

TEST_F(TriggerGunTest, MissileRackPutsItsMissilesAtBothPointsTurnedAsTheRack) {
  GameObject* missile = Template("rack_missile", "missile");
  MissileCS* rack = Mount<MissileCS>();
  rack->missileObj = missile;
  rack->unlimitedAmmo = true;
  rack->bulletCount = 0;
  rack->transform()->SetLocalEulerAngles({0, 30, 0});
  rack->bulletpos[0]->SetLocalEulerAngles({0, -60, 0});  // the points' own turn is not used
  Frames(16);
  rack->SetTriggerState(true);
  std::vector<GameObject*> shots = world_->FindGameObjectsWithTag("missile");
  ASSERT_EQ(shots.size(), 2u) << "unlimited ammo fires with an empty count";
  for (GameObject* m : shots)
    EXPECT_LT(Angle(m->transform()->rotation(), rack->transform()->rotation()), 0.01f);
}

}  // namespace
}  // namespace sw::game::testing
