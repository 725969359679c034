// The tracer gun's timing and pushes, the tracer round's light and end, the wreck piece's throw.
#include "HostilesFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "game/hostiles/AIDestroyedTurret.h"
#include "game/hostiles/ShootTracer.h"
#include "game/hostiles/TracerBulletCtrl.h"

namespace sw::game::testing {
namespace {

using TracerTest = HostilesFixture;

// A round of 1 kg that gravity leaves alone, so that a push shows as speed along the gun.
void MakeRigid(GameObject* tmpl) {
  auto* rb = tmpl->AddComponent<Rigidbody>();
  rb->mass = 1;
  rb->useGravity = false;
}

TEST_F(TracerTest, FirstShotAtFiveSecondsThenEveryThirtyWithTenTimesThePush) {
  MakeRigid(round_);
  GameObject* gun = Object("TracerGun", {0, 20, 0});
  gun->transform()->SetEulerAngles({0, 90, 0});  // fires along +x
  gun->AddComponent<ShootTracer>()->tracerObj = round_;
  Seconds(66);
  const auto& shots = RoundProbe::shots;
  ASSERT_EQ(shots.size(), 3u);
  const float expected[] = {5, 35, 65};
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(shots[i].time, expected[i]);
    EXPECT_LT(shots[i].time, expected[i] + 0.05f);
    EXPECT_TRUE(Near(shots[i].from, {0, 20, 0}));
    EXPECT_TRUE(Near(shots[i].forward, vec::right));
  }
  // One physics step of 0.02 s: 1000 N on 1 kg is 20 m/s, 10 000 N is 200 m/s.
  const float speeds[] = {20, 200, 200};
  for (int i = 0; i < 3; ++i) {
    Rigidbody* rb = shots[i].round->GetComponent<Rigidbody>();
    EXPECT_TRUE(Near(rb->velocity(), vec::right * speeds[i], 0.01f)) << "shot " << i;
  }
}

TEST_F(TracerTest, RoundLightsAfterThreeSecondsFadesAndEndsOnContact) {
  GameObject* round = Object("Tracer", {0, 50, 0});
  auto* light = round->AddComponent<Light>();
  light->intensity = 0.6f;
  light->SetEnabled(false);
  round->AddComponent<TracerBulletCtrl>();
  Seconds(2.9f);
  EXPECT_FALSE(light->enabled());
  EXPECT_FLOAT_EQ(light->intensity, 0.6f) << "no fading while dark";
  Seconds(0.2f);
  EXPECT_TRUE(light->enabled());
  Seconds(2);
  EXPECT_NEAR(light->intensity, 0.6f - 0.15f * 2.1f, 0.01f);
  Seconds(3);  // 0.6 / 0.15 = 4 s after lighting
  EXPECT_EQ(light->intensity, 0.0f);
  Seconds(20);
  Ref<GameObject> alive = round;
  EXPECT_NE(alive, nullptr) << "a round that touches nothing stays";

  // Dropped onto the ground, it goes at the first touch.
  GameObject* ground = Object("Ground", {0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {50, 1, 50};
  GameObject* falling = Object("Tracer", {0, 1, 0});
  falling->AddComponent<SphereCollider>()->radius = 0.1f;
  falling->AddComponent<Rigidbody>();
  falling->AddComponent<TracerBulletCtrl>();
  Ref<GameObject> drop = falling;
  Seconds(1.5f);
  EXPECT_EQ(drop, nullptr);
}

TEST_F(TracerTest, WreckPieceIsThrownUpOnce) {
  GameObject* piece = Object("TurretTop", {0, 10, 0});
  auto* rb = piece->AddComponent<Rigidbody>();
  rb->mass = 2;
  rb->useGravity = false;
  piece->AddComponent<AIDestroyedTurret>();
  Seconds(1);
  // 100 N for one 0.02 s step on 2 kg: 1 m/s up, and no more after.
  EXPECT_TRUE(Near(rb->velocity(), {0, 1, 0}, 0.01f));
}

}  // namespace
}  // namespace sw::game::testing
