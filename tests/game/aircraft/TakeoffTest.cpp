/*
 * Tests a carrier launch from the trigger to the moment the pilot takes over. The launch trigger
 * is tried with probes that only note when they are told to start, so its spacing is checked
 * without any flying. A single parked jet is then sent SetStart directly and followed through its
 * straight run, its turn and the enabling of its pilot. Further cases stop the time scale midway
 * to show that these delays count game time. The last two cover a mover that steps per frame and
 * the log entry on touching terrain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "game/WorldFixture.h"
#include "game/aircraft/FlightOnHit.h"
#include "game/aircraft/MoveForward.h"
#include "game/aircraft/SetFlyFlag.h"
#include "game/hostiles/AIController.h"
#include "game/hostiles/FlightSystem.h"
#include "game/hostiles/SetFlyF16_Carrier.h"

namespace sw::game::testing {

namespace {

// Notes when its jet is told to start.
class StartProbe : public Behaviour {
 public:
  // Game time of each SetStart received: the size shows how often the jet was started, the values
  // when.
  std::vector<float> times;
  void SetStart() { times.push_back(Time::time()); }
  static void Describe(TypeInfo<StartProbe>& t) { t.Method("SetStart", &StartProbe::SetStart); }
};

class Takeoff : public WorldFixture {
 protected:
  // 1/60 has no exact binary form, so the time checks below allow a frame or a few instead of
  // comparing exactly.
  static constexpr float kFrame = 1.0f / 60.0f;

  Takeoff() : WorldFixture(kFrame, 3) {}

  // The base sets up first because the player is created in its world. The player starts 2000 m
  // out, beyond the 700 m range, so nothing launches until a test moves it.
  void SetUp() override {
    WorldFixture::SetUp();
    TypeRegistry::Get().Register<StartProbe, Behaviour>("StartProbe");
    player_ = world_->CreateObject("Player");
    player_->transform()->SetPosition({0, 100, 2000});
  }

  // A launch trigger at the origin with `n` parked probes.
  SetFlyFlag* Carrier(int n) {
    GameObject* c = world_->CreateObject("Carrier");
    auto* flag = c->AddComponent<SetFlyFlag>();
    for (int i = 0; i < n; ++i) {
      GameObject* jet = world_->CreateObject("f16a_carrier", c->transform());
      // Probes and f16_carrier are filled in the same order, so probes_[i] belongs to the i-th jet
      // in the trigger's list.
      probes_.push_back(jet->AddComponent<StartProbe>());
      flag->f16_carrier.push_back(jet);
    }
    return flag;
  }

  // A jet parked level at 20 m, nose along +z, with its flight model and pilot off.
  GameObject* ParkedJet(Vector3 pointOffset) {
    GameObject* j = world_->CreateObject("f16a");
    j->transform()->SetPosition({0, 20, 0});
    j->AddComponent<Rigidbody>()->useGravity = false;
    j->AddComponent<BoxCollider>()->size = {8, 2, 12};
    j->AddComponent<FlightSystem>()->SetEnabled(false);
    j->AddComponent<AIController>()->SetEnabled(false);
    // As a child of the jet, the point keeps its offset in the jet's own frame.
    GameObject* point = world_->CreateObject("Departure", j->transform());
    point->transform()->SetLocalPosition(pointOffset);
    j->AddComponent<SetFlyF16_Carrier>()->point = point->transform();
    return j;
  }

  // Height is zeroed too: with the trigger at the origin, the distance to it is exactly |z|.
  void PlayerAt(float z) { player_->transform()->SetPosition({0, 0, z}); }

  GameObject* player_ = nullptr;
  std::vector<StartProbe*> probes_;
};

TEST_F(Takeoff, FiveJetsLaunch4sApartOnceThePlayerFirstComesWithin700) {
  SetFlyFlag* flag = Carrier(5);
  PlayerAt(700);  // exactly 700 is not in range
  Seconds(2);
  EXPECT_FALSE(flag->triggered());
  PlayerAt(699.9f);
  Frames(1);
  const float first = Time::time();
  EXPECT_TRUE(flag->scheduled());
  // Dipping out of range and back in changes nothing.
  for (int i = 0; i < 10; ++i) {
    Seconds(1);
    PlayerAt(i % 2 ? 100 : 5000);
  }
  // With the ten seconds above this makes 40 s, well past the fifth launch at 16 s, so a second
  // round set off by re-entering would show as an extra time.
  Seconds(30);
  for (size_t i = 0; i < probes_.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(probes_[i]->times.size(), 1u);
    EXPECT_NEAR(probes_[i]->times[0] - first, 4.0f * static_cast<float>(i), kFrame * 1.5f);
  }
}

TEST_F(Takeoff, FrozenTimeHoldsTheLaunches) {
  Carrier(3);
  PlayerAt(10);
  Frames(1);
  const float first = Time::time();
  // At 5 s the second jet (4 s) has gone and the third (8 s) has not. The 1200 frozen frames would
  // amount to 20 s, far more than the 3 s it still waits.
  Seconds(5);
  ASSERT_EQ(probes_[1]->times.size(), 1u);
  Time::SetTimeScale(0);
  Frames(1200);
  EXPECT_TRUE(probes_[2]->times.empty());
  Time::SetTimeScale(1);
  Seconds(4);
  ASSERT_EQ(probes_[2]->times.size(), 1u);
  EXPECT_NEAR(probes_[2]->times[0] - first, 8, kFrame * 1.5f) << "8 s of game time";
}

// A second SetStart begins the four-second run anew: sent at 3 s, it moves the turn to 3 + 4 = 7 s
// and the pilot to 7 + 5 = 12 s.
TEST_F(Takeoff, RunsStraightForFourSecondsTurnsForFiveThenThePilotFlies) {
  const struct Case {
    const char* what;
    float again;  // [s] a second SetStart, or none
    float turnAt, pilotAt;
  } cases[] = {
      {"one SetStart", -1, 4, 9},
      {"SetStart again in the run", 3, 7, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* jet = ParkedJet({0, 0, 30});
    Frames(1);
    const float start = Time::time();
    jet->SendMessage("SetStart");
    auto* flight = jet->GetComponent<FlightSystem>();
    auto* ai = jet->GetComponent<AIController>();
    EXPECT_TRUE(flight->enabled());
    EXPECT_TRUE(flight->Sangsung);
    float turnAt = -1, pilotAt = -1;
    bool again = c.again > 0;
    while (Time::time() - start < 15 && pilotAt < 0) {
      Frames(1);
      const float t = Time::time() - start;
      if (again && t >= c.again) {
        jet->SendMessage("SetStart");
        again = false;
      }
      // Looked up again on each pass because the script removes itself once the pilot flies, and a
      // kept pointer would dangle.
      auto* script = jet->GetComponent<SetFlyF16_Carrier>();
      if (turnAt < 0 && script && script->turning()) turnAt = t;
      if (ai->enabled()) pilotAt = t;
      if (turnAt < 0) {
        EXPECT_NEAR(jet->transform()->eulerAngles().z, 0, 1e-3f) << "straight";
      }
    }
    EXPECT_NEAR(turnAt, c.turnAt, 2 * kFrame);
    EXPECT_NEAR(pilotAt, c.pilotAt, 3 * kFrame);
    Frames(1);
    EXPECT_EQ(jet->GetComponent<SetFlyF16_Carrier>(), nullptr) << "the script is gone";
    world_->Destroy(jet);
    Frames(1);
  }
}

TEST_F(Takeoff, TheTurnTakesTheVectorToThePointAsEulerAngles) {
  // A point 30 m dead ahead: a look-at would not turn at all; as Euler angles it is a 30 deg
  // roll, of which five seconds at 0.3 a second turn about 78 %.
  GameObject* jet = ParkedJet({0, 0, 30});
  Frames(1);
  jet->SendMessage("SetStart");
  auto* ai = jet->GetComponent<AIController>();
  while (!ai->enabled() && Time::time() < 20) Frames(1);  // read before the pilot's first frame
  ASSERT_TRUE(ai->enabled());
  const Vector3 e = jet->transform()->eulerAngles();
  // 0.78 is about 1 - e^(-0.3 * 5), the share of the angle covered when the rate applies to what
  // remains: roughly 23.4 of 30 degrees.
  EXPECT_NEAR(e.z, 30 * 0.78f, 1);
  // DeltaAngle is used because an angle just below zero may read as nearly 360.
  EXPECT_NEAR(DeltaAngle(e.x, 0), 0, 0.1f);
  EXPECT_NEAR(DeltaAngle(e.y, 0), 0, 0.1f);
}

TEST_F(Takeoff, FrozenTimeHoldsTheRunAndTheTurn) {
  GameObject* jet = ParkedJet({0, 0, 30});
  Frames(1);
  jet->SendMessage("SetStart");
  const float start = Time::time();
  Seconds(2);
  auto* script = jet->GetComponent<SetFlyF16_Carrier>();
  const Vector3 at = jet->transform()->position();
  EXPECT_NEAR(at.z, 80, 1) << "40 m/s off the deck";
  Time::SetTimeScale(0);
  // Ten seconds' worth of frames, more than the 2 s left of the run; the second freeze likewise
  // outlasts the 4 s left of the turn.
  Frames(600);
  EXPECT_EQ(jet->transform()->position(), at);
  EXPECT_TRUE(script->running());
  Time::SetTimeScale(1);
  Seconds(3);  // into the turn
  ASSERT_TRUE(script->turning());
  const Quaternion q = jet->transform()->rotation();
  Time::SetTimeScale(0);
  Frames(600);
  EXPECT_EQ(jet->transform()->rotation(), q);
  EXPECT_FALSE(jet->GetComponent<AIController>()->enabled());
  Time::SetTimeScale(1);
  while (!jet->GetComponent<AIController>()->enabled() && Time::time() - start < 20) Frames(1);
  EXPECT_NEAR(Time::time() - start, 9, 3 * kFrame) << "nine seconds of game time";
}

TEST_F(Takeoff, MoveForwardStepsPerFrameAndGoesAfterFourSeconds) {
  const struct Case { float dt, metresInOneSecond; } cases[] = {{1.0f / 60, 60}, {1.0f / 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    GameObject* o = world_->CreateObject("Decoy");
    // A yaw of 90 degrees points the nose along +x, so the distance covered is read from x.
    o->transform()->SetEulerAngles({0, 90, 0});
    o->AddComponent<MoveForward>()->speed = 1;
    // The Ref turns null when the object is destroyed, which the raw pointer cannot show.
    Ref<GameObject> ref = o;
    // Adding 0.5 rounds to the nearest whole, so a quotient just under 60 is not cut to 59.
    const int perSecond = static_cast<int>(1 / c.dt + 0.5f);
    for (int i = 0; i < perSecond; ++i) world_->Step(c.dt);
    EXPECT_NEAR(o->transform()->position().x, c.metresInOneSecond, 1e-3f);
    // At 60 frames a second this reaches frame 238 of 240, still alive; three more make 241, just
    // past 4 s.
    for (int i = 0; i < perSecond * 3 - 2; ++i) world_->Step(c.dt);
    EXPECT_TRUE(ref);
    for (int i = 0; i < 3; ++i) world_->Step(c.dt);
    EXPECT_FALSE(ref) << "gone 4 s after it started";
  }
}

TEST_F(Takeoff, TouchingTheTerrainIsLogged) {
  for (const char* tag : {"Terrain", "buildings"}) {
    SCOPED_TRACE(tag);
    Log::Capture log;
    GameObject* ground = world_->CreateObject("Ground");
    ground->SetTag(tag);
    ground->AddComponent<BoxCollider>()->size = {100, 2, 100};
    GameObject* jet = world_->CreateObject("f16a");
    jet->transform()->SetPosition({0, 4, 0});
    auto* rb = jet->AddComponent<Rigidbody>();
    jet->AddComponent<BoxCollider>()->size = {4, 1, 6};
    jet->AddComponent<FlightOnHit>();
    // The jet's underside is at 3.5 m and the ground's top at 1 m, so at 20 m/s they meet in about
    // an eighth of a second, well within the half second run.
    rb->SetVelocity({0, -20, 0});
    Seconds(0.5f);
    EXPECT_EQ(log.Count("destroying!!!"), std::string(tag) == "Terrain" ? 1u : 0u);
    world_->Destroy(jet);
    world_->Destroy(ground);
    Frames(1);
  }
}

}  // namespace

}  // namespace sw::game::testing
