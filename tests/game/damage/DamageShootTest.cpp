// Projectiles ending on contact, on their fuse or at their mover's call, and what their hits and
// blasts reach - with real bodies stepped through the physics world.
#include <gtest/gtest.h>

#include "DamageFixture.h"
#include "kits/character/PlayerController.h"

namespace sw::game::testing {
namespace {

using Projectiles = DamageFixture;

TEST_F(Projectiles, BulletHitsItsTargetOnceAndPassesThroughItsShooter) {
  // Fired from inside the shooter's own box toward a target 4 m ahead.
  Taken* shooter = Target("Gunner", {0, 0, 0});
  Taken* target = Target("Crate", {0, 0, 4});
  DamageShoot* round = Round("Bullet", {0, 0, 0}, {0, 0, 30});
  round->Owner = shooter->gameObject();
  Ref<GameObject> alive = round->gameObject();
  Seconds(0.5f);
  EXPECT_TRUE(shooter->amounts.empty());
  EXPECT_EQ(target->amounts, std::vector<int>{7});
  EXPECT_FALSE(alive);
  ASSERT_EQ(Spawned::Count("Boom(Clone)"), 1);
  EXPECT_NEAR(Spawned::notes[0].at.z, 3.3f, 0.45f);  // where the round met the box
}

TEST_F(Projectiles, NoPartOfAShooterStopsItsOwnRoundOrMissile) {
  // A shooter of two parts: its body around the muzzle, and a wing on a child object just ahead
  // that the round flies through. Neither may end it; it goes on to the crate 30 m out.
  for (bool explosive : {false, true}) {
    SCOPED_TRACE(explosive ? "missile" : "bullet");
    Restart();
    Taken* shooter = Target("Gunner", {0, 0, 0});
    Box("Wing", {0, 0, 1.5f}, shooter->transform());
    Taken* target = Target("Crate", {0, 0, 30});
    DamageShoot* round = Round("Bullet", {0, 0, 0}, {0, 0, 60}, explosive);
    round->Owner = shooter->gameObject();
    Seconds(1);
    EXPECT_TRUE(shooter->amounts.empty());
    EXPECT_EQ(target->amounts, std::vector<int>{7});
    ASSERT_EQ(Spawned::Count("Boom(Clone)"), 1);
    EXPECT_GT(Spawned::notes[0].at.z, 28);
  }
}

TEST_F(Projectiles, ExplosiveHurtsOnlyByItsBlastExceptTheHero) {
  // The round flies +z into what stands at 3 m; bystanders stand 15 m and 25 m from there.
  struct Case {
    const char* what;
    bool explosive;
    bool hero;
    std::vector<int> struck, near, far;
    float heroHealth;
  } cases[] = {
      {"bullet on a target", false, false, {7}, {}, {}, 100},
      {"missile on a target", true, false, {7}, {7}, {}, 100},  // the blast, not the hit
      {"bullet on the hero", false, true, {}, {}, {}, 95},
      {"missile on the hero", true, true, {}, {}, {}, 95},  // 5 and no blast
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    Taken* struck = nullptr;
    kits::PlayerController* pc = nullptr;
    if (c.hero) {
      GameObject* h = Box("Hero", {0, 0, 3});
      h->SetTag("Player");
      Body(h, true);
      pc = h->AddComponent<kits::PlayerController>();
    } else {
      struck = Target("Crate", {0, 0, 3});
    }
    Taken* near = Target("Crate", {15, 0, 3});
    Taken* far = Target("Crate", {25, 0, 3});
    Round("Bullet", {0, 0, 0}, {0, 0, 30}, c.explosive);
    Seconds(0.3f);
    if (struck) {
      EXPECT_EQ(struck->amounts, c.struck);
    }
    if (pc) {
      EXPECT_FLOAT_EQ(pc->currentHealth, c.heroHealth);
    }
    EXPECT_EQ(near->amounts, c.near);
    EXPECT_EQ(far->amounts, c.far);
    EXPECT_EQ(Spawned::Count("Boom(Clone)"), 1);
  }
}

TEST_F(Projectiles, WhatAContactEndsAndWhatItPasses) {
  struct Case {
    const char* otherTag;
    bool hitedActive;
    bool ends;
    const char* effect;  // left behind when it ends
  } cases[] = {
      {"bullet", true, false, nullptr},  // two rounds of one kind pass each other
      {"Particle", true, false, nullptr},  {"missile", true, true, "Boom(Clone)"},
      {"Untagged", false, false, nullptr}, {"water", true, true, "Splash(Clone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.otherTag);
    Restart();
    DamageShoot* a = Round("bullet", {0, 0, 0}, {0, 0, 20});
    a->HitedActive = c.hitedActive;
    GameObject* other = Box("Other", {0, 0, 2});
    other->SetTag(c.otherTag);
    Body(other, true);
    Ref<GameObject> round = a->gameObject();
    Seconds(0.25f);
    EXPECT_EQ(!round, c.ends);
    if (!c.ends) {
      EXPECT_FALSE(round->GetComponent<DamageShoot>()->spent());
    }
    EXPECT_EQ(static_cast<int>(Spawned::notes.size()), c.effect ? 1 : 0);
    if (c.effect) {
      EXPECT_EQ(Spawned::Count(c.effect), 1);
    }
  }
}

TEST_F(Projectiles, TwoRoundsOfOneKindMeetAndBothFlyOn) {
  DamageShoot* a = Round("bullet", {0, 0, 0}, {0, 0, 10});
  DamageShoot* b = Round("bullet", {0, 0, 3}, {0, 0, -10});
  Ref<GameObject> ra = a->gameObject(), rb = b->gameObject();
  Seconds(0.3f);
  ASSERT_TRUE(ra && rb);
  EXPECT_FALSE(a->spent() || b->spent());
  EXPECT_TRUE(Spawned::notes.empty());
}

TEST_F(Projectiles, BlastReachesEachColliderByItsNameWithFullDamage) {
  // A missile at the origin ends where its mover stops it; damage 25, radius 20, force 1000.
  Taken* edge = Target("Crate", {19, 0, 0});  // no falloff: 19 m takes all of it
  Taken* beyond = Target("Crate", {0, 0, -21});
  GameObject* twoBoxes = Box("Hull", {0, 0, 8});
  twoBoxes->AddComponent<BoxCollider>()->center = {0, 0, 1};
  twoBoxes->AddComponent<DamageControl>();
  Taken* twice = twoBoxes->AddComponent<Taken>();
  // A ship: the part caught is named, the ship above it takes the damage and the push.
  GameObject* ship = world_->CreateObject("Ship");
  ship->transform()->SetPosition({-6, 0, 0});
  ship->AddComponent<DamageControl>();
  Taken* shipTaken = ship->AddComponent<Taken>();
  Rigidbody* shipBody = Body(ship);
  Box("Destroyer", {-6, 0, 0}, ship->transform());
  // Aircraft colliders take nothing without a DamageManager, and are never pushed.
  GameObject* jet = Box("f16a", {6, 0, 0});
  Rigidbody* jetBody = Body(jet);
  jet->AddComponent<DamageControl>();
  Taken* jetTaken = jet->AddComponent<Taken>();
  GameObject* heli = Box("HelicopterEnemy", {0, 6, 0});
  Rigidbody* heliBody = Body(heli);
  auto* heliHp = heli->AddComponent<DamageManager>();
  // Loose things are pushed away and up; kinematic ones stay.
  Rigidbody* crate = Body(Box("Barrel", {0, 0, 10}));
  Rigidbody* farCrate = Body(Box("Barrel", {0, 0, -30}));
  Rigidbody* pinned = Body(Box("Barrel", {10, 0, 10}), true);

  DamageShoot* m = Round("missile", {0, 0, 0}, {0, 0, 0}, true, 25);
  Frames(1);
  m->Active();
  Frames(2);

  EXPECT_EQ(edge->amounts, std::vector<int>{25});
  EXPECT_TRUE(beyond->amounts.empty());
  EXPECT_EQ(twice->amounts, (std::vector<int>{25, 25}));
  EXPECT_EQ(shipTaken->amounts, std::vector<int>{25});
  EXPECT_LT(shipBody->velocity().x, -0.5f);
  EXPECT_TRUE(jetTaken->amounts.empty());
  EXPECT_EQ(jetBody->velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(heliHp->HP, 75);
  EXPECT_EQ(heliBody->velocity(), Vector3(0, 0, 0));
  // 1000 N at 10 m of 20 is 500 N on 1 kg for one step: 10 m/s, lifted from 3 m below.
  const Vector3 v = crate->velocity();
  EXPECT_NEAR(Magnitude(v), 10, 0.2f);
  EXPECT_GT(v.y, 0);
  EXPECT_NEAR(v.y / v.z, 3.0f / 10.0f, 0.02f);
  EXPECT_EQ(farCrate->velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(pinned->velocity(), Vector3(0, 0, 0));
  EXPECT_EQ(Spawned::Count("Boom(Clone)"), 1);
}

TEST_F(Projectiles, AnEndedRoundEndsOnceThoughItIsToldAgain) {
  Taken* t = Target("Crate", {0, 0, 5});
  DamageShoot* m = Round("missile", {0, 0, 0}, {0, 0, 0}, true, 25);
  Frames(1);
  m->Active();
  m->Active();
  m->WaterActive();
  m->ActiveE();
  Frames(1);
  EXPECT_EQ(t->amounts, std::vector<int>{25});
  EXPECT_EQ(Spawned::notes.size(), 1u);
}

TEST_F(Projectiles, FuseShowsTheEffectAndHurtsNobody) {
  struct Case {
    float fuse;
    bool random;
  } cases[] = {{0.5f, false}, {0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    Restart();
    Taken* t = Target("Crate", {0, 0, 3});
    DamageShoot* m = Round("missile", {0, 0, 0}, {0, 0, 0}, true, 25);
    m->TimeActive = c.fuse;
    m->RandomTimeActive = c.random;
    Ref<GameObject> round = m->gameObject();
    float endedAt = -1;
    for (int i = 0; i < 60 && endedAt < 0; ++i) {
      Frames(1);
      if (!round) endedAt = Time::time();
    }
    EXPECT_TRUE(t->amounts.empty());
    EXPECT_EQ(Spawned::Count("Boom(Clone)"), 1);
    // Started in the first frame; the first frame that finds the fuse out removes it.
    const float lo = c.random ? 0.25f : 0.5f;
    EXPECT_GE(endedAt, kFrame + lo - 1e-4f);
    EXPECT_LE(endedAt, kFrame + c.fuse + kFrame + 1e-4f);
  }
}

TEST_F(Projectiles, NoRoundOutlivesFiveSecondsAfterItsFirstFrame) {
  DamageShoot* r = Round("Bullet", {0, 0, 0}, {0, 0, 1});
  Ref<GameObject> round = r->gameObject();
  Frames(1);
  const float first = Time::time();
  Seconds(DamageShoot::kMaxLife - 0.1f);
  ASSERT_TRUE(round);
  Seconds(0.15f);
  EXPECT_FALSE(round);
  EXPECT_GE(Time::time() - first, DamageShoot::kMaxLife);
  EXPECT_TRUE(Spawned::notes.empty()) << "running out of time leaves no effect";
}

}  // namespace
}  // namespace sw::game::testing
