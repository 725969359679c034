// The projectile movers, stepped frame by frame in a small world: life and detonation, the
// propulsion, the homing cone and the search for new targets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/WorldFixture.h"
#include "game/damage/DamageShoot.h"
#include "game/hostiles/MoverBullet.h"
#include "game/hostiles/MoverGuideMissile.h"
#include "game/hostiles/MoverMYMissile.h"
#include "game/hostiles/MoverMissile.h"

namespace sw::game {
namespace {

// Frames of 1/64 s add up exactly, so "the first frame at or after" a time is one frame.
constexpr float kFrame = 1.0f / 64.0f;

// A point `dist` away from the origin whose unit direction has exactly `c` as its z (the dot
// with an unturned forward), as the movers compute it in float.
Vector3 AtDot(float c, float dist) {
  const float z0 = c * dist, x0 = std::sqrt(1 - c * c) * dist;
  float z = z0;
  for (int j = 0; j < 16; ++j, z = std::nextafter(z, 2 * dist)) {
    float x = x0;
    for (int i = 0; i < 16 && Normalized(Vector3(x, 0, z)).z != c; ++i)
      x = std::nextafter(x, Normalized(Vector3(x, 0, z)).z > c ? 2 * dist : 0.0f);
    if (Normalized(Vector3(x, 0, z)).z == c) return {x, 0, z};
  }
  ADD_FAILURE() << "no point found at dot " << c;
  return {x0, 0, z0};
}

class MoverTest : public testing::WorldFixture {
 protected:
  MoverTest() : WorldFixture(kFrame, 5) {}

  // A projectile at the origin looking along +z, with a body that only its mover moves.
  GameObject* Body(const char* name) {
    GameObject* go = world_->CreateObject(name);
    go->SetTag("missile");
    go->AddComponent<Rigidbody>()->useGravity = false;
    go->AddComponent<SphereCollider>()->radius = 0.2f;
    return go;
  }
  template <class M>
  M* Projectile(const char* name = "missile") {
    return Body(name)->AddComponent<M>();
  }
  // A missile mover by its registered name.
  MissileMover* Missile(const char* type) {
    return static_cast<MissileMover*>(Body(type)->AddComponent(*TypeRegistry::Get().Find(type)));
  }
  // A missile that holds still and does not turn, so its cone and searches are exact.
  template <class M>
  M* StillMissile() {
    M* m = Projectile<M>();
    m->Speed = m->SpeedMax = 0;
    m->Noise = vec::zero;
    m->Damping = 0;
    return m;
  }
  GameObject* Thing(const char* name, const char* tag, Vector3 at) {
    GameObject* go = world_->CreateObject(name);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    return go;
  }
};

TEST_F(MoverTest, MissileDetonatesHalfASecondBeforeItsLifeTimeEnds) {
  // Started in the first frame (t = 1/64): with a DamageShoot it bursts in the frame that
  // reaches 4.5 s later, leaving its effect; without one it just goes at LifeTime.
  GameObject* blast = world_->CreateTemplate("blast");
  blast->SetTag("Particle");
  for (const char* mover : {"MoverGuideMissile", "MoverMYMissile", "MoverMissile", ""}) {
    const bool fused = *mover != 0;
    SCOPED_TRACE(fused ? mover : "no DamageShoot");
    Ref<MissileMover> m = Missile(fused ? mover : "MoverMissile");
    m->LifeTime = 5;
    m->Noise = vec::zero;
    if (fused) m->gameObject()->AddComponent<DamageShoot>()->Effect = blast;
    const double start = world_->time().time + kFrame;
    while (m) Frames(1);
    EXPECT_DOUBLE_EQ(world_->time().time, start + (fused ? 4.5 : 5));
    EXPECT_EQ(world_->FindGameObjectsWithTag("Particle").size(), fused ? 1u : 0u);
    for (GameObject* fx : world_->FindGameObjectsWithTag("Particle")) world_->Destroy(fx);
    Frames(1);
  }
}

TEST_F(MoverTest, ConeIsCheckedAgainstEachMoversReferencePoint) {
  // The guided missile looks at its aim point 2 m above the target; the player's missile looks
  // at the target itself. A direction exactly on the edge keeps the target.
  struct Case {
    bool enemy;
    float dot;
    bool kept;
  } cases[] = {{true, 0.5f, true},
               {true, 0.49f, false},
               {false, 0.5f, true},
               {false, 0.49f, false},
               {false, 0.9f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.enemy ? "MoverGuideMissile" : "MoverMYMissile") << " dot " << c.dot);
    MissileMover* m = c.enemy ? static_cast<MissileMover*>(StillMissile<MoverGuideMissile>())
                              : StillMissile<MoverMYMissile>();
    const Vector3 ref = AtDot(c.dot, 30);
    // The guided missile takes the scene's "Player" when it starts.
    GameObject* t = Thing("Player", "Player", c.enemy ? ref - Vector3(0, 2, 0) : ref);
    m->Target = t;
    Frames(3);
    EXPECT_EQ(m->Target.get() == t, c.kept);
    world_->Destroy(m->gameObject());
    world_->Destroy(t);
    Frames(1);
  }
}

TEST_F(MoverTest, HomingTurnsTowardTheAimPointAndLosesATargetThatLeavesTheCone) {
  MoverMYMissile* m = Projectile<MoverMYMissile>();
  m->Noise = vec::zero;
  GameObject* t = Thing("Heli", "Enemy", {20, 0, 40});
  m->Target = t;
  Frames(30);
  const Vector3 to =
      Normalized(t->transform()->position() + Vector3(0, 2, 0) - m->transform()->position());
  EXPECT_GT(Dot(m->transform()->forward(), to), 0.9f) << "turned toward the aim point";
  // Behind it now: dropped, and the missile flies on along its nose.
  t->transform()->SetPosition(m->transform()->position() - m->transform()->forward() * 30.0f);
  Frames(1);
  EXPECT_EQ(m->Target, nullptr);
  const Quaternion nose = m->transform()->rotation();
  Frames(10);
  EXPECT_LT(Angle(nose, m->transform()->rotation()), 0.01f);
}

TEST_F(MoverTest, SearchTakesTheNearestCandidateInsideRangeAndCone) {
  struct Case {
    const char* why;
    Vector3 a, b;  // a is created (met) first
    const char* taken;
  } cases[] = {
      {"70 m is out of range", {0, 0, 70}, {0, 0, 500}, nullptr},
      {"69.9 m is in", {0, 0, 69.9f}, {0, 0, 500}, "A"},
      {"a tie keeps the first met", {30, 0, 40}, {-30, 0, 40}, "A"},
      {"strictly nearer wins", {0, 0, 50}, {0, 0, 40}, "B"},
      {"outside the cone", AtDot(0.49f, 20), {0, 0, 500}, nullptr},
      {"on the cone's edge", AtDot(0.5f, 20), {0, 0, 500}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    MoverMYMissile* m = StillMissile<MoverMYMissile>();
    m->Seeker = true;
    m->DurationLock = 0;
    GameObject* a = Thing("A", "Enemy", c.a);
    GameObject* b = Thing("B", "Enemy", c.b);
    Frames(2);  // the first frame only counts, the second searches
    GameObject* got = m->Target.get();
    if (c.taken) {
      ASSERT_NE(got, nullptr);
      EXPECT_EQ(got->name(), c.taken);
      EXPECT_TRUE(m->isLocked());
    } else {
      EXPECT_EQ(got, nullptr);
      EXPECT_FALSE(m->isLocked());
    }
    for (GameObject* go : {m->gameObject(), a, b}) world_->Destroy(go);
    Frames(1);
  }
}

TEST_F(MoverTest, SearchWaitsDurationLockFramesAndGoesByTagOrder) {
  MoverGuideMissile* m = StillMissile<MoverGuideMissile>();
  m->Seeker = true;
  m->TargetTag = {"Drone", "Enemy"};
  Thing("Far", "Drone", {0, 0, 60});
  Thing("Near", "Enemy", {0, 0, 60});
  Frames(41);
  EXPECT_EQ(m->Target, nullptr) << "frames 1 to 41 only count (DurationLock 40)";
  Frames(1);
  ASSERT_NE(m->Target, nullptr);
  EXPECT_EQ(m->Target->name(), "Far") << "same distance: the first tag's object is met first";
}

TEST_F(MoverTest, PropulsionIsRebuiltEveryStepWithBoundedJitter) {
  // Speed 500 with the 0.02 s step is 10 m/s along the nose; the jitter stays within Noise
  // however many steps pass, because the velocity is set afresh each time.
  struct Case {
    const char* mover;
    float speedAfter;  // 25 steps with SpeedMult 10: +0.2 a step up to SpeedMax
  } cases[] = {{"MoverGuideMissile", 504}, {"MoverMYMissile", 504}, {"MoverMissile", 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mover);
    MissileMover* m = Missile(c.mover);
    m->Speed = 500;
    m->SpeedMax = 504;
    m->SpeedMult = 10;
    m->Noise = {1, 2, 3};
    auto* rb = m->GetComponent<Rigidbody>();
    Vector3 lo(1e9f), hi(-1e9f);
    Frames(2);  // the first physics step
    for (int i = 0; i < 30; ++i) {
      Frames(1);
      const Vector3 jitter = rb->velocity() - m->transform()->forward() * 10.0f;
      lo = glm::min(lo, jitter);
      hi = glm::max(hi, jitter);
    }
    EXPECT_NEAR(m->Speed, c.speedAfter, 1e-3f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_LE(std::abs(lo[k]), m->Noise[k] + 0.3f) << "axis " << k;  // + acceleration
      EXPECT_LE(std::abs(hi[k]), m->Noise[k] + 0.3f) << "axis " << k;
      EXPECT_GT(hi[k] - lo[k], m->Noise[k]) << "axis " << k << " jitters";
    }
    world_->Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(MoverTest, BulletLivesWholeSecondsAndKeepsItsNoseAlongItsPath) {
  Ref<MoverBullet> instant = Projectile<MoverBullet>("bullet");
  Ref<MoverBullet> second = Projectile<MoverBullet>("bullet");
  second->Lifetime = 1;
  auto* rb = second->GetComponent<Rigidbody>();
  rb->SetVelocity({0, 30, 40});
  Frames(1);
  EXPECT_EQ(instant, nullptr) << "Lifetime 0 goes at the end of its first frame";
  ASSERT_NE(second, nullptr);
  Frames(2);
  EXPECT_NEAR(Dot(second->transform()->forward(), Vector3(0, 0.6f, 0.8f)), 1, 1e-5f);
  Frames(61);
  EXPECT_NE(second, nullptr);
  Frames(1);  // started at 1/64 s: gone in the frame that reaches 1 + 1/64
  EXPECT_EQ(second, nullptr);
}

TEST_F(MoverTest, DrivenBulletFliesAlongItsNoseAtSpeed) {
  MoverBullet* b = Projectile<MoverBullet>("bullet");
  b->Lifetime = 5;
  b->RigidbodyProjectile = true;
  b->Speed = 1000;
  b->SpeedMax = 1003;
  b->SpeedMult = 1;
  b->transform()->SetEulerAngles({0, 90, 0});
  Frames(2);  // one physics step
  auto* rb = b->GetComponent<Rigidbody>();
  EXPECT_NEAR(rb->velocity().x, 20, 1e-3f);
  EXPECT_NEAR(b->Speed, 1001, 1e-3f) << "the square of SpeedMult per step";
  Frames(20);
  EXPECT_NEAR(b->Speed, 1003, 1e-3f);
}

}  // namespace
}  // namespace sw::game
