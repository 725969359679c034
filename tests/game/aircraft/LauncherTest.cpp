// WeaponLauncher: the fire-rate and magazine rules, the lock-on, and where its shots go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LauncherFixture.h"
#include "game/hostiles/MoverMYMissile.h"

namespace sw::game::testing {
namespace {

using WeaponLauncherTest = LauncherFixture;

TEST_F(WeaponLauncherTest, FireRateNeedsStrictlyMoreThanItsSecondsAndTimeToPass) {
  // Call i of HoldFire comes at t = i/64 s. 0.1 s is 6.4 frames: 7 frames apart. 0.125 s is
  // exactly 8 frames, which is not more than FireRate: 9 apart. The first shot too needs more
  // than FireRate since the clock's start.
  struct Case {
    float rate;
    int first, gap;
  } cases[] = {{0.1f, 7, 7}, {0.125f, 9, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    NewWorld();
    WeaponLauncher* w = Gun();
    w->FireRate = c.rate;
    w->Ammo = w->AmmoMax = 1000;
    w->ShellLifeTime = 60;
    Frames(1);
    std::vector<int> fired = HoldFire(*w, 64);
    ASSERT_GE(fired.size(), 2u);
    EXPECT_EQ(fired.front(), c.first);
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], c.gap);
    Time::SetTimeScale(0);
    EXPECT_TRUE(HoldFire(*w, 120).empty()) << "no shot while time stands still";
    Time::SetTimeScale(1);
  }
}

TEST_F(WeaponLauncherTest, TenthShotEmptiesTheMagazineAndTheReloadRefillsItAfterReloadTime) {
  WeaponLauncher* w = Gun();
  w->FireRate = 0;  // a shot every frame while there are rounds
  w->ReloadTime = 0.5f;
  w->ShellLifeTime = 60;
  Frames(1);
  std::vector<int> fired = HoldFire(*w, 10);
  EXPECT_EQ(fired.size(), 10u);
  EXPECT_EQ(w->Ammo, 0);
  EXPECT_TRUE(w->Reloading) << "the frame after the tenth shot starts the reload";
  const double reloadFrom = world_->time().time;  // that frame's time
  // 0.5 s is 32 frames: calls in the 31 frames before it do nothing.
  EXPECT_TRUE(HoldFire(*w, 31).empty());
  EXPECT_TRUE(w->Reloading);
  EXPECT_NEAR(w->ReloadingProcess, 1 / 32.0f, 1e-5f);
  Frames(1);
  EXPECT_DOUBLE_EQ(world_->time().time, reloadFrom + 0.5);
  EXPECT_FALSE(w->Reloading);
  EXPECT_EQ(w->Ammo, w->AmmoMax);
  EXPECT_EQ(HoldFire(*w, 1).size(), 1u);
}

TEST_F(WeaponLauncherTest, InfinityAmmoReloadsAfterEveryShotButNeverPausesFiring) {
  WeaponLauncher* w = Gun();
  w->FireRate = 0;
  w->InfinityAmmo = true;
  w->ReloadTime = 0.25f;
  w->ShellLifeTime = 60;
  Frames(1);
  int reloadsStarted = 0;
  bool wasReloading = false;
  int shots = 0;
  for (int i = 0; i < 64; ++i) {
    const int before = Shells();
    w->Shoot();
    shots += Shells() > before;
    EXPECT_EQ(w->Ammo, 0);
    Frames(1);
    reloadsStarted += w->Reloading && !wasReloading;
    wasReloading = w->Reloading;
  }
  EXPECT_EQ(shots, 64);
  // A reload of 16 frames starts the frame after the previous one ends (ending refills the
  // magazine, which the next shot spends): 64 frames hold 4.
  EXPECT_EQ(reloadsStarted, 4);
}

TEST_F(WeaponLauncherTest, LockNeedsTheTargetInsideRangeAndConeAndIsDroppedOnTheEdge) {
  // AimDirection 0.8 and DistanceLock 200. A target locked and dropped in the same frame counts
  // as an unlock: a target put squarely in front afterwards waits TimeToLock.
  struct Case {
    const char* why;
    float dot, dist;
    bool locked, unlocked;
  } cases[] = {
      {"well inside", 1, 100, true, false},
      {"just inside the range", 1, 199.9f, true, false},
      {"exactly at DistanceLock", 1, 200, false, false},
      {"exactly on the cone", 0.8f, 100, false, true},
      {"outside the cone", 0.79f, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    WeaponLauncher* w = Gun();
    w->Seeker = true;
    w->TimeToLock = 0.5f;
    Frames(40);  // past TimeToLock from the start
    const float z = c.dot * c.dist;
    float x = std::sqrt(c.dist * c.dist - z * z);
    // Nudge x until the direction's dot is exactly c.dot, as the launcher computes it.
    for (int i = 0; i < 64 && Normalized(Vector3(x, 0, z)).z != c.dot; ++i)
      x = std::nextafter(x, Normalized(Vector3(x, 0, z)).z > c.dot ? 1e6f : 0.0f);
    GameObject* t = world_->CreateObject("Heli");
    t->SetTag("Enemy");
    t->transform()->SetPosition({x, 0, z});
    Frames(1);
    EXPECT_EQ(w->lockedTarget() == t, c.locked);
    t->transform()->SetPosition({0, 0, 50});
    Frames(1);
    EXPECT_EQ(w->lockedTarget() == t, !c.unlocked) << "squarely in front a frame later";
    world_->Destroy(w->gameObject());
    world_->Destroy(t);
    Frames(1);
  }
}

TEST_F(WeaponLauncherTest, AnEmptyMagazineDropsTheLock) {
  WeaponLauncher* w = Gun();
  w->Seeker = true;
  w->TimeToLock = 0;
  w->FireRate = 0;
  w->Ammo = 1;
  GameObject* t = world_->CreateObject("Heli");
  t->SetTag("Enemy");
  t->transform()->SetPosition({0, 0, 80});
  Frames(2);
  ASSERT_EQ(w->lockedTarget(), t);
  w->Shoot();
  Frames(1);
  EXPECT_EQ(w->lockedTarget(), nullptr);
  EXPECT_TRUE(w->Reloading);
}

TEST_F(WeaponLauncherTest, JetShotsAimUnderTheCrosshairAndArePushedByTheUnnormalisedAim) {
  // Against the sky the aim point is 1000 m along the crosshair's ray; against a wall 60 m
  // ahead it is on the wall, so the push is far smaller. The jet's own collider, in the ray's
  // way just below the camera's line, is never taken for the aim point; the wall, in the same
  // mission object as the jet, is.
  struct Case {
    bool wall;
    float minSpeed, maxSpeed;  // push = |aim| * 300 N for one 0.02 s step on 1 kg
  } cases[] = {{false, 5800, 6100}, {true, 330, 380}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall ? "wall" : "sky");
    WeaponLauncher* w = JetLauncher();
    GameObject* wall = nullptr;
    if (c.wall) {
      wall = world_->CreateObject("Wall", mission_->transform());
      wall->transform()->SetPosition({0, 0, 60});
      wall->AddComponent<BoxCollider>()->size = {200, 200, 1};
    }
    Frames(8);                              // past the first FireRate
    w->gameObject()->SendMessage("Shoot");  // as the jet fires its gun
    std::vector<GameObject*> shots = world_->FindGameObjectsWithTag("bullet");
    ASSERT_EQ(shots.size(), 1u);
    Ref<GameObject> shot = shots[0];
    Frames(2);  // one physics step applies the push
    ASSERT_NE(shot, nullptr);
    const Vector3 v = shot->GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(Magnitude(v), c.minSpeed);
    EXPECT_LT(Magnitude(v), c.maxSpeed);
    EXPECT_GT(Dot(Normalized(v), shot->transform()->forward()), 0.9999f) << "nose along the aim";
    // The crosshair sits a little above the screen's middle: the shot climbs slightly.
    EXPECT_GT(v.y, 0);
    world_->Destroy(shot.get());
    world_->Destroy(w->transform()->root()->gameObject());
    world_->Destroy(world_->FindWithTag("Jet"));
    if (wall) world_->Destroy(wall);
    Frames(1);
  }
}

TEST_F(WeaponLauncherTest, GuideMissileLauncherHandsItsLockToTheMissile) {
  GameObject* missile = Template("missile_guided", "missile");
  missile->AddComponent<MoverMYMissile>();
  for (bool lock : {true, false}) {
    SCOPED_TRACE(lock ? "locked" : "nothing locked");
    WeaponLauncher* w = JetLauncher("GuideMissile");
    w->Shell = missile;
    w->Seeker = lock;
    w->TimeToLock = 0;
    GameObject* t = world_->CreateObject("Heli");
    t->SetTag("Enemy");
    t->transform()->SetPosition({0, 5, 150});
    Frames(8);
    EXPECT_EQ(w->lockedTarget() != nullptr, lock);
    w->Shoot();
    std::vector<GameObject*> shots = world_->FindGameObjectsWithTag("missile");
    ASSERT_EQ(shots.size(), 1u) << "one missile, from the first launch point";
    auto* mover = shots[0]->GetComponent<MoverMYMissile>();
    EXPECT_EQ(mover->Target.get(), lock ? t : nullptr);
    EXPECT_EQ(mover->Owner.get(), Jet(*w)) << "the jet, not the mission it sits in";
    for (GameObject* go :
         {shots[0], w->transform()->root()->gameObject(), t, world_->FindWithTag("Jet")})
      world_->Destroy(go);
    Frames(1);
  }
}

TEST_F(WeaponLauncherTest, MissilePairsLeaveFromBothOuterPointsAlongTheLauncher) {
  GameObject* rocket = Template("rocket", "missile");
  WeaponLauncher* w = Gun();
  w->Shell = nullptr;
  w->pl = true;
  w->NumBullet = 2;
  w->Missile = rocket;
  for (float x : {-2.0f, 2.0f}) {
    GameObject* o = world_->CreateObject("outer", w->transform());
    o->transform()->SetLocalPosition({x, 0, 0});
    o->transform()->SetLocalEulerAngles({0, 45, 0});  // the missiles are turned to the launcher
    w->MissileOuter.push_back(o->transform());
  }
  w->transform()->SetEulerAngles({0, 90, 0});
  Frames(8);
  w->Shoot();
  std::vector<GameObject*> shots = world_->FindGameObjectsWithTag("missile");
  ASSERT_EQ(shots.size(), 4u);
  for (GameObject* m : shots) {
    EXPECT_NEAR(std::abs(m->transform()->position().z), 2, 1e-4f);
    EXPECT_GT(Dot(m->transform()->forward(), vec::right), 0.9999f);
  }
  EXPECT_EQ(w->Ammo, 9) << "a shot spends one round however many missiles it launches";
}

}  // namespace
}  // namespace sw::game::testing
