#include <gtest/gtest.h>

#include <cmath>

#include "EnemyJetFixture.h"

namespace sw::game::testing {

namespace {

using EnemyJetFlight = EnemyJetFixture;

TEST_F(EnemyJetFlight, TheStraightRunTranslatesAt40WithTheBodyStill) {
  Jet j = MakeJet({0, 100, 0}, {0, 90, 0}, true, false);  // nose along +x
  j.rb->SetVelocity({0, 0, 30});
  j.flight->Sangsung = true;
  j.flight->FollowTarget = true;
  j.flight->PositionTarget = {0, 500, 0};  // ignored while running straight
  Seconds(1);
  const Vector3 at = j.go->transform()->position();
  EXPECT_NEAR(at.x, 40, 0.01f);
  EXPECT_NEAR(at.y, 100, 1e-3f);
  EXPECT_NEAR(at.z, 0, 1e-3f);
  EXPECT_LT(Magnitude(j.rb->velocity()), 1e-3f) << "the body is put to sleep every step";
  EXPECT_NEAR(j.go->transform()->eulerAngles().y, 90, 1e-3f) << "no steering";
}

TEST_F(EnemyJetFlight, VelocityEasesTowardTheNoseOrDiesAway) {
  const struct Case {
    bool follow;
    Vector3 velocity;  // after 2 s, target straight ahead: cruise plus boost
  } cases[] = {{false, {0, 0, 0}}, {true, {0, 0, 50 + 50 + 50 * 0.13262f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.follow);
    // The smoothed point starts at the world's origin: put that straight ahead too.
    Jet j = MakeJet({0, 0, -5000}, {0, 0, 0}, true, false);
    j.rb->SetVelocity({20, 0, 100});
    j.flight->FollowTarget = c.follow;
    j.flight->PositionTarget = {0, 100, 100000};
    Seconds(2);
    // The boost relaxes toward Speed by the step's fraction: 50 + 50 x 0.98^100.
    EXPECT_NEAR(j.flight->moveSpeed(), 50 + 50 * 0.13262f, 0.01f);
    EXPECT_NEAR(Distance(j.rb->velocity(), c.velocity), 0, 1);
    world_->Destroy(j.go);
    Frames(1);
  }
}

TEST_F(EnemyJetFlight, BanksAndPitchesIntoTheTurn) {
  // A point well off the nose, in each direction: after a second the nose has come round
  // toward it, and the jet leans into the turn.
  const struct Case {
    const char* what;
    Vector3 point;  // from the jet
    float climb;    // sign of the nose's rise (NaN: either; a banked pull lifts it too)
    float bank;     // sign of the right wing's rise
    float turn;     // sign of the nose's swing to the right
  } cases[] = {
      {"up", {0, 400, 400}, 1, 0, 0},
      {"down", {0, -400, 400}, -1, 0, 0},
      {"right", {400, 0, 400}, NAN, -1, 1},
      {"left", {-400, 0, 400}, NAN, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 from{0, 0, 0};  // where the smoothed point starts
    Jet j = MakeJet(from, {0, 0, 0}, true, false);
    j.rb->SetVelocity({0, 0, 100});
    j.flight->FollowTarget = true;
    j.flight->relx = 0.5f;
    j.flight->rely = 0.5f;
    j.flight->PositionTarget = from + c.point;
    Seconds(1);
    const Transform& t = *j.go->transform();
    const auto sign = [](float v) { return std::abs(v) < 0.02f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
    if (!std::isnan(c.climb)) {
      EXPECT_EQ(sign(t.forward().y), c.climb);
    }
    EXPECT_EQ(sign(t.right().y), c.bank);
    EXPECT_EQ(sign(t.forward().x), c.turn);
    // The path follows the nose.
    EXPECT_GT(Dot(Normalized(j.rb->velocity()), t.forward()), 0.99f);
    world_->Destroy(j.go);
    Frames(1);
  }
}

TEST_F(EnemyJetFlight, ReachesAPointBehindIt) {
  Jet j = MakeJet({0, 0, 0}, {0, 0, 0}, true, false);
  j.flight->FollowTarget = true;
  j.flight->RotationSpeed = 1;
  j.flight->relx = 0.3f;
  j.flight->rely = 0.3f;
  const Vector3 point{300, 0, -600};
  j.flight->PositionTarget = point;
  float nearest = 1e9f;
  for (int i = 0; i < 60 * 40; ++i) {
    Frames(1);
    nearest = std::min(nearest, Distance(j.go->transform()->position(), point));
  }
  EXPECT_LT(nearest, 60);
}

}  // namespace

}  // namespace sw::game::testing
