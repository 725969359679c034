/*
 * Checks the components that play out a death: scattered debris, blast push, fading light, timed
 * removal and delayed switching. Each test builds its objects by hand in a fresh world, sets
 * public fields, then advances with Frames, because the effects happen during world steps rather
 * than when a component is added. Results are read back from transforms, bodies and Ref handles,
 * which turn false once their object is gone. Time scale and gravity are set through static calls,
 * so the fixture sets gravity before each test and puts the time scale back after it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "game/GameTypes.h"
#include "game/damage/ActiveScripts.h"
#include "game/damage/DeadTime.h"
#include "game/damage/DestroyGameObject.h"
#include "game/damage/DisableObjects.h"
#include "game/damage/Explosion.h"
#include "game/damage/ExplosionObject.h"
#include "game/damage/SpeedsterLight.h"
#include "kits/character/EnemyAI.h"

namespace sw::game {
namespace {

// Frame counts below are game time in sixtieths: 120 frames are 2 s at time scale 1, and none at
// scale 0.
constexpr float kFrame = 1.0f / 60;

class DeathEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    world.MakeCurrent();
    // Without gravity a body moves only when something pushes it, which lets the tests compare
    // untouched velocities with exact zero.
    Physics::SetGravity({0, 0, 0});
  }
  // Runs even when an ASSERT leaves a test early, so a paused clock cannot freeze the next test.
  void TearDown() override { Time::SetTimeScale(1); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // A debris template with a rigid body, at scale 0.3. Its collider is a trigger, so that
  // overlapping pieces do not push each other.
  GameObject* Piece() {
    GameObject* t = world.CreateTemplate("Debris");
    // The debris case with Scale 0 expects exactly this 0.3 back.
    t->transform()->SetLocalScale(Vector3(0.3f));
    t->AddComponent<SphereCollider>()->isTrigger = true;
    t->AddComponent<Rigidbody>();
    return t;
  }
  World world;
};

TEST_F(DeathEffects, DebrisIsSizedScatteredPushedAndRemoved) {
  struct Case {
    bool randomScale;
    int scale;
    float lo, hi;  // the pieces' scale lies in [lo, hi]
  } cases[] = {
      {false, 20, 20, 20},
      {true, 1, 1, 1},         // a random integer from [1, 1) is 1
      {false, 0, 0.3f, 0.3f},  // 0 keeps the template's size
      {true, 5, 1, 4},
  };
  GameObject* piece = Piece();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.randomScale << " " << c.scale);
    GameObject* go = world.CreateObject("Blast");
    go->transform()->SetPosition({10, 5, 0});
    auto* e = go->AddComponent<ExplosionObject>();
    e->Prefab = piece;
    e->Num = 12;
    e->Scale = c.scale;
    e->RandomScale = c.randomScale;
    e->Force = {100, 0, 50};
    Frames(1);
    // Pieces are found as root objects by their clone name, so the count of 12 holds only if the
    // previous case's debris has already expired.
    std::vector<GameObject*> pieces;
    for (GameObject* r : world.roots())
      if (r->name() == "Debris(Clone)") pieces.push_back(r);
    ASSERT_EQ(pieces.size(), 12u);
    for (GameObject* p : pieces) {
      const Vector3 s = p->transform()->localScale();
      EXPECT_EQ(s.x, s.y);
      EXPECT_EQ(s.x, s.z);
      EXPECT_GE(s.x, c.lo);
      EXPECT_LE(s.x, c.hi);
    }
    Frames(1);  // a physics step has run: the push shows as velocity
    float pushed = 0;
    for (GameObject* p : pieces) {
      // Measured after the push, so x may include a few centimetres of drift on top of the random
      // scatter.
      const Vector3 o = p->transform()->position() - Vector3(10, 5, 0);
      EXPECT_GE(o.x, -1.1f);
      EXPECT_LE(o.x, 1.0f);
      EXPECT_GE(o.y, -1.1f);
      EXPECT_LE(o.y, 2.0f);
      const Vector3 v = p->GetComponent<Rigidbody>()->velocity();
      EXPECT_LE(std::abs(v.x), 100 * 0.02f + 1e-4f) << "one step of at most 100 N on 1 kg";
      // Force has no y part, gravity is off and the trigger colliders do not collide, so nothing
      // can give a vertical speed.
      EXPECT_EQ(v.y, 0);
      // The push is random and may be close to zero for one piece, so only the strongest of the
      // twelve has to be above zero.
      pushed = std::max(pushed, std::abs(v.x));
    }
    EXPECT_GT(pushed, 0);
    // A Ref can be tested after the object is destroyed; the raw pointers in pieces cannot.
    Ref<GameObject> first = pieces[0];
    Frames(105);  // 1.78 s
    EXPECT_TRUE(first);
    Frames(15);  // 2.03 s
    EXPECT_FALSE(first) << "a piece lives LifeTimeObject seconds";
    world.Destroy(go);
    Frames(1);
  }
}

// A sky full of blasts keeps at most kMaxPieces of debris: the oldest make way, the newest
// blast always shows all of its own.
TEST_F(DeathEffects, DebrisOfManyBlastsIsBoundedOldestFirst) {
  GameObject* piece = Piece();
  // Five blasts more than fill the limit: with a limit of 100, 15 blasts would make 150 pieces. At
  // one frame per blast the run must also stay shorter than a piece's life, or age could remove
  // the first pieces instead of the limit.
  const int perBlast = 10, blasts = ExplosionObject::kMaxPieces / perBlast + 5;
  // An empty tag counts all live debris, any other only the pieces of that blast.
  auto live = [&](const std::string& from) {
    int n = 0;
    for (GameObject* r : world.roots())
      if (r->name() == "Debris(Clone)" && (from.empty() || r->tag() == from)) ++n;
    return n;
  };
  for (int i = 0; i < blasts; ++i) {
    GameObject* go = world.CreateObject("Blast");
    auto* e = go->AddComponent<ExplosionObject>();
    e->Prefab = piece;
    e->Num = perBlast;
    e->Scale = 0;
    Frames(1);
    // The pieces of this blast, told apart from the earlier ones by a tag.
    for (GameObject* r : world.roots())
      if (r->name() == "Debris(Clone)" && r->tag() == "Untagged")
        r->SetTag("b" + std::to_string(i));
    EXPECT_LE(live(""), ExplosionObject::kMaxPieces);
    EXPECT_EQ(live("b" + std::to_string(i)), perBlast);
  }
  EXPECT_EQ(live(""), ExplosionObject::kMaxPieces);
  EXPECT_EQ(live("b0"), 0);
}

TEST_F(DeathEffects, BlastPushesBodiesWithinItsRadiusOnly) {
  auto body = [&](Vector3 at) {
    GameObject* b = world.CreateObject("Crate");
    b->transform()->SetPosition(at);
    b->AddComponent<BoxCollider>();
    return b->AddComponent<Rigidbody>();
  };
  struct Case {
    int radius;
    bool nearMoves;
  } cases[] = {{0, false}, {10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    // At 3 m and 15 m the bodies lie on either side of the radius of 10; a radius of 0 reaches
    // neither.
    Rigidbody* nearBody = body({3, 0, 0});
    Rigidbody* farBody = body({15, 0, 0});
    GameObject* go = world.CreateObject("Blast");
    auto* e = go->AddComponent<Explosion>();
    e->Force = 500;
    e->Radius = c.radius;
    // Three frames are 0.05 s, enough for the push to pass through a 0.02 s physics step.
    Frames(3);
    EXPECT_EQ(nearBody->velocity().x > 0, c.nearMoves) << "pushed away from the centre";
    if (c.nearMoves) {
      EXPECT_GT(nearBody->velocity().y, 0) << "and lifted";
    }
    EXPECT_EQ(farBody->velocity(), Vector3(0, 0, 0));
    // Bodies left behind would overlap the next case's boxes at the same points and be pushed
    // apart by contact.
    for (GameObject* g : {nearBody->gameObject(), farBody->gameObject(), go}) world.Destroy(g);
    Frames(1);
  }
}

TEST_F(DeathEffects, BlastLightFadesFromEightToNothingInFourSeconds) {
  GameObject* go = world.CreateObject("Flash");
  Light* light = go->AddComponent<Light>();
  light->lightType = LightType::Point;
  light->intensity = 8;
  go->AddComponent<SpeedsterLight>();
  // The light loses 2 per second: 8 - 2 * 2 s = 4.
  Frames(120);
  EXPECT_NEAR(light->intensity, 4, 1e-3f);
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_NEAR(light->intensity, 4, 1e-3f) << "game time";
  Time::SetTimeScale(1);
  // Now 239 unpaused frames have run, one short of 4 s, so one frame's worth of fading is left: 2
  // / 60, about 0.033.
  Frames(119);
  EXPECT_NEAR(light->intensity, 2 * kFrame, 1e-3f);
  Frames(1);
  EXPECT_NEAR(light->intensity, 0, 1e-3f);
  Frames(60);
  EXPECT_EQ(light->intensity, 0) << "never below 0";
}

TEST_F(DeathEffects, TimedRemovalCountsGameTime) {
  GameObject* a = world.CreateObject("Wreck");
  a->AddComponent<DeadTime>();  // 3 s by default
  GameObject* b = world.CreateObject("Smoke");
  b->AddComponent<DestroyGameObject>()->destroyTime = 1.5f;
  Ref<GameObject> wreck = a, smoke = b;
  Frames(1);  // both start
  Time::SetTimeScale(0);
  Frames(600);
  EXPECT_TRUE(wreck);
  EXPECT_TRUE(smoke);
  Time::SetTimeScale(1);
  // With the starting frame left out, 88 frames are 1.47 s and the next 3 make 1.52 s, either side
  // of the 1.5 s set above.
  Frames(88);
  EXPECT_TRUE(smoke);
  Frames(3);
  EXPECT_FALSE(smoke);
  // 176 frames since the start are 2.93 s; 6 more make 3.03 s and pass the default of 3 s.
  Frames(85);
  EXPECT_TRUE(wreck);
  Frames(6);
  EXPECT_FALSE(wreck);
}

TEST_F(DeathEffects, DisableSwitchesTheBoxColliderOffAndSolid) {
  GameObject* go = world.CreateObject("Gate");
  auto* box = go->AddComponent<BoxCollider>();
  // Starts as a trigger so that the change to solid can be seen.
  box->isTrigger = true;
  auto* d = go->AddComponent<DisableObjects>();
  Frames(1);
  // Sent by name, so this also depends on Disable being registered for its type, unlike the direct
  // calls below.
  go->SendMessage("Disable");
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(box->isTrigger);
  d->Disable();  // again, and on an object without a box: nothing breaks
  world.CreateObject("Empty")->AddComponent<DisableObjects>()->Disable();
}

TEST_F(DeathEffects, EnemyAIWakesAMomentAfterItsObjectIsCreated) {
  GameObject* go = world.CreateObject("Brute");
  auto* ai = go->AddComponent<kits::EnemyAI>();
  // Has to be off beforehand, or the final check would pass without ActiveScripts doing anything.
  ai->SetEnabled(false);
  go->AddComponent<ActiveScripts>();
  // Paused before the first step, so none of the wait has run when the ten frames are over.
  Time::SetTimeScale(0);
  Frames(10);
  EXPECT_FALSE(ai->enabled()) << "the wait is game time";
  Time::SetTimeScale(1);
  Frames(1);  // 0.0167 s > 0.01 s: due this frame or the next
  Frames(1);
  EXPECT_TRUE(ai->enabled());
}

}  // namespace
}  // namespace sw::game
