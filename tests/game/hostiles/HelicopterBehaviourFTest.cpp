#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HeliFixture.h"

namespace sw::game::testing {

namespace {

using HeliTest = HeliFixture;
using State = HelicopterBehaviourF::HeliState;

constexpr float kStep = 3 * (1.0f / 60.0f);  // UDSpeed for one frame [m]

// A point `dist` m away across the ground whose angle from `nose`, as floats read it, is the
// largest at or below `deg` (or, with `above`, the smallest above it). The reading moves in
// steps of a few millionths of a degree and skips 60 and 20 themselves, so these two
// neighbours are the closest a target can sit to either side of the boundary.
Vector3 AtBearing(const Vector3& nose, float deg, float dist, bool above) {
  float x = dist * std::sin(deg * kDeg2Rad);
  const float z = dist * std::cos(deg * kDeg2Rad);
  for (int i = 0; i < 64; ++i) x = std::nextafter(x, -1e9f);
  Vector3 best{};
  float bestReading = above ? 1e9f : -1e9f;
  for (int i = 0; i < 128; ++i, x = std::nextafter(x, 1e9f)) {
    const float a = sw::Angle(nose, Vector3(x, 0, z));
    if (above ? (a > deg && a < bestReading) : (a <= deg && a > bestReading)) {
      bestReading = a;
      best = {x, 0, z};
    }
  }
  EXPECT_LT(std::abs(bestReading - deg), 1e-4f) << "no reading next to " << deg;
  return best;
}

TEST_F(HeliTest, KeepsClearOfTheTargetsAltitudeAndUnderTheCeiling) {
  // dy: climb (+1), sink (-1) or hold (0) in one frame. The target sits h below, far ahead (or,
  // for Turn, behind, so the turn goes on).
  struct Case {
    State state;
    float y, h;
    int dy;
  } cases[] = {
      {State::Attack, 50, 0, 0},    {State::Idle, 50, 0, 0},        // level: no correction
      {State::Attack, 50, 12, 0},   {State::Idle, 50, 12, +1},      // band 10 vs band 20
      {State::Turn, 50, 12, +1},    {State::Attack, 50, 8, +1},     //
      {State::Attack, 50, -8, -1},  {State::Idle, 50, -19.5f, -1},  // below: drifts down
      {State::Idle, 50, 20, 0},     {State::Avoid, 50, 5, 0},       // band edge; Avoid has none
      {State::Attack, 130, 130, 0}, {State::Attack, 130.1f, 130.1f, -1},  // the ceiling
      {State::Avoid, 140, 140, -1}, {State::Attack, 131, 6, 0},  // climb and ceiling cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.state) << " y " << c.y << " h " << c.h);
    HelicopterBehaviourF* f = Heli({0, c.y, 0}, 0, c.state);
    player_->transform()->SetPosition({0, c.y - c.h, c.state == State::Turn ? -200.0f : 200.0f});
    Frames(1);
    EXPECT_NEAR(f->transform()->position().y - c.y, c.dy * kStep, 1e-4f);
    world_->DestroyImmediate(f->gameObject());
  }
}

TEST_F(HeliTest, AttackRunEndsOnOverflyOrWideAngleAndTurnEndsWithinTwentyDegrees) {
  // The target 50 m below (no altitude keeping), `dist` m away across the ground, dead ahead or
  // on the float reading right next to `bearing` (at or below it, or above it).
  enum Side { Ahead, AtOrBelow, Above };
  struct Case {
    State from;
    float dist;
    Side side;
    float bearing;
    State to;
    bool shootable;
  } cases[] = {
      {State::Attack, 15, Ahead, 0, State::Attack, true},
      {State::Attack, 14.9f, Ahead, 0, State::Idle, false},
      {State::Attack, 100, AtOrBelow, 60, State::Attack, true},
      {State::Attack, 100, Above, 60, State::Idle, false},
      {State::Turn, 100, AtOrBelow, 20, State::Attack, false},
      {State::Turn, 100, Above, 20, State::Turn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.from) << " " << c.dist << " m, side " << c.side << " of " << c.bearing);
    HelicopterBehaviourF* f = Heli({0, 50, 0}, 0, c.from);
    const Vector3 nose = f->transform()->forward();
    player_->transform()->SetPosition(c.side == Ahead
                                          ? Vector3(0, 0, c.dist)
                                          : AtBearing(nose, c.bearing, c.dist, c.side == Above));
    Frames(1);
    EXPECT_EQ(f->heliState, c.to);
    EXPECT_EQ(Shootable(*f), c.shootable);
    if (c.from == State::Turn && c.to == State::Turn) {
      EXPECT_NEAR(f->transform()->eulerAngles().y, 80 * kFrame, 1e-3f) << "turns right only";
    }
    world_->DestroyImmediate(f->gameObject());
  }
}

TEST_F(HeliTest, SeesWallsWithinThirtyMetresAndGroundByState) {
  // A wall `ahead` m in front of the nose (its near face), or ground `below` m under it.
  struct Case {
    State state;
    float ahead, below;
    State to;
  } cases[] = {
      {State::Attack, 35, 0, State::Attack}, {State::Attack, 29, 0, State::Avoid},
      {State::Idle, 29, 0, State::Avoid},    {State::Turn, 29, 0, State::Avoid},
      {State::Attack, 0, 22, State::Attack}, {State::Idle, 0, 22, State::Avoid},
      {State::Turn, 0, 22, State::Avoid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.state) << " ahead " << c.ahead << " below " << c.below);
    // Target ahead and high above (h beyond both bands); a Turn aims behind, to keep turning.
    player_->transform()->SetPosition({0, 200, c.state == State::Turn ? -300.0f : 300.0f});
    HelicopterBehaviourF* f = Heli({0, 50, 0}, 0, c.state);
    GameObject* obstacle = c.ahead > 0 ? Box({0, 50, c.ahead + 1}, {40, 40, 2})
                                       : Box({0, 50 - c.below - 1, 0}, {200, 2, 200});
    Frames(1);
    EXPECT_EQ(f->heliState, c.to);
    if (c.to == State::Avoid) {
      EXPECT_FALSE(Shootable(*f));
    }
    world_->DestroyImmediate(f->gameObject());
    world_->DestroyImmediate(obstacle);
  }
}

TEST_F(HeliTest, AProjectileOnTheForwardRayCostsTheFrameButIsNeverAvoided) {
  player_->transform()->SetPosition({0, 200, 300});
  for (const char* tag : {"bullet", "missile"}) {
    SCOPED_TRACE(tag);
    HelicopterBehaviourF* f = Heli({0, 50, 0});
    Frames(1);
    ASSERT_TRUE(Shootable(*f));
    const Vector3 before = f->transform()->position();
    GameObject* shot = Box(before + Vector3(0, 0, 12), {0.3f, 0.3f, 1}, tag);
    Frames(1);
    EXPECT_EQ(f->heliState, State::Attack);
    EXPECT_FALSE(Shootable(*f));
    EXPECT_EQ(f->transform()->position(), before);
    world_->DestroyImmediate(shot);
    Frames(1);
    EXPECT_TRUE(Shootable(*f)) << "the next clear frame attacks again";
    EXPECT_GT(f->transform()->position().z, before.z);
    world_->DestroyImmediate(f->gameObject());
  }
}

TEST_F(HeliTest, AvoidingTurnsTowardTheBlockedSideAndClimbsOffTheGround) {
  player_->transform()->SetPosition({0, 200, 300});
  // A wall ahead: yaw 10 deg/s, to the right when a wall is also within 40 m there, else left.
  for (bool rightWall : {false, true}) {
    SCOPED_TRACE(rightWall);
    HelicopterBehaviourF* f = Heli({0, 50, 0}, 0, State::Avoid);
    GameObject* ahead = Box({0, 50, 21}, {40, 40, 2});
    GameObject* side = rightWall ? Box({31, 50, 0}, {2, 40, 10}) : nullptr;
    Frames(6);
    EXPECT_EQ(f->transform()->position(), Vector3(0, 50, 0)) << "no translation while blocked";
    EXPECT_NEAR(DeltaAngle(0, f->transform()->eulerAngles().y), (rightWall ? 1 : -1) * 60 * kFrame,
                1e-3f);
    world_->DestroyImmediate(f->gameObject());
    world_->DestroyImmediate(ahead);
    if (side) world_->DestroyImmediate(side);
  }

  // Ground 10 m below: climbs at 5 m/s until 25 m clear, then flies on turnTime + 3 s to Idle.
  HelicopterBehaviourF* f = Heli({0, 50, 0}, 0, State::Avoid);
  f->idleTime = 1000;  // stays in Idle once there, to be seen
  Box({0, 39, 0}, {2000, 2, 2000});
  float lastClimb = 0, idleAt = 0;
  for (int i = 0; i < 60 * 20 && !idleAt; ++i) {
    const float y = f->transform()->position().y;
    Frames(1);
    if (f->transform()->position().y > y + 1e-4f) lastClimb = Time::time();
    if (f->heliState == State::Idle) idleAt = Time::time();
  }
  EXPECT_NEAR(f->transform()->position().y, 40 + 25, 0.1f);
  EXPECT_NEAR(idleAt - lastClimb, f->turnTime + 3, 2 * kFrame);
}

TEST_F(HeliTest, CyclesAttackIdleTurnAttackAroundAStillTarget) {
  player_->transform()->SetPosition({0, 20, 150});
  HelicopterBehaviourF* f = Heli({0, 50, 0});
  std::vector<State> seen{f->heliState};
  int firing = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    Frames(1);
    if (f->heliState != seen.back()) seen.push_back(f->heliState);
    if (Shootable(*f)) {
      EXPECT_EQ(f->heliState, State::Attack) << "frame " << i;
      ++firing;
    }
  }
  EXPECT_GT(firing, 60 * 5) << "attack runs fire";
  ASSERT_GE(seen.size(), 7u);
  const State cycle[] = {State::Attack, State::Idle, State::Turn};
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[i % 3]) << i;
  EXPECT_GT(f->transform()->position().y - 20, 10) << "kept above the target's band";
}

TEST_F(HeliTest, WithoutATargetItHoldsStillAndKeepsItsPermission) {
  player_->transform()->SetPosition({0, 200, 300});
  HelicopterBehaviourF* f = Heli({0, 50, 0});
  Frames(2);
  ASSERT_TRUE(Shootable(*f));
  world_->DestroyImmediate(player_.get());
  const Vector3 at = f->transform()->position();
  Frames(30);
  EXPECT_EQ(f->transform()->position(), at);
  EXPECT_TRUE(Shootable(*f));

  // And none to be found at start: no object named "Player" at all.
  HelicopterBehaviourF* g = Heli({50, 50, 0});
  Frames(30);
  EXPECT_EQ(g->transform()->position(), Vector3(50, 50, 0));
  EXPECT_FALSE(Shootable(*g));
}

}  // namespace
}  // namespace sw::game::testing
