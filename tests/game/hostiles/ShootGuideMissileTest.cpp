/*
 * Plays a helicopter's gun frame by frame and checks when it launches missiles, when it fires
 * pairs of rounds and where those are aimed. Gun() sets up the helicopter, Play() sets the firing
 * permission before each frame and checks the muzzles after it, and Of() picks missiles or rounds
 * out of the shots recorded in HeliShotProbe::shots. Since that list is in firing order, two
 * neighbouring rounds form one volley and time gaps can be read straight from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HeliFixture.h"

namespace sw::game::testing {

namespace {

class GuideMissileTest : public HeliFixture {
 protected:
  // A helicopter 200 m from the player whose flight is switched off, so the test holds the
  // firing permission itself.
  ShootGuideMissile* Gun() {
    // The player may already be gone: one test destroys it before calling this.
    if (player_) player_->transform()->SetPosition({0, 30, 200});
    HelicopterBehaviourF* f = Heli({0, 50, 0});
    f->SetEnabled(false);
    return f->GetComponent<ShootGuideMissile>();
  }
  static bool Emitting(const ShootGuideMissile& g, size_t i) {
    return g.muzzles[i]->emissionEnabled;
  }
  // Plays `frames` frames with the permission `allow(frame)`, checking the muzzles each frame.
  void Play(ShootGuideMissile& g, int frames, bool (*allow)(int)) {
    for (int i = 0; i < frames; ++i) {
      g.shootable = allow(i);
      // Shots from this index on belong to the frame about to run.
      const size_t before = HeliShotProbe::shots.size();
      Frames(1);
      bool volley = false;
      for (size_t k = before; k < HeliShotProbe::shots.size(); ++k)
        volley |= !HeliShotProbe::shots[k].missile;
      if (!g.shootable) {
        EXPECT_EQ(HeliShotProbe::shots.size(), before) << "frame " << i;
      }
      // Both muzzles emit in exactly the frames that fire rounds; a missile alone leaves them off.
      EXPECT_EQ(Emitting(g, 0), volley) << "frame " << i;
      EXPECT_EQ(Emitting(g, 1), volley) << "frame " << i;
    }
  }
  static std::vector<HeliShotProbe::Shot> Of(bool missiles) {
    std::vector<HeliShotProbe::Shot> out;
    for (const auto& s : HeliShotProbe::shots)
      if (s.missile == missiles) out.push_back(s);
    return out;
  }
};

TEST_F(GuideMissileTest, MissileEveryThreeSecondsAndParallelVolleysEveryThreeTenths) {
  ShootGuideMissile* g = Gun();
  Play(*g, 60 * 7, [](int) { return true; });

  const auto missiles = Of(true);
  // Launches fall just after 3 s and 6 s; a third would need more than 9 s.
  ASSERT_EQ(missiles.size(), 2u);
  EXPECT_GT(missiles[0].time, 3);
  EXPECT_LE(missiles[0].time, 3 + kFrame + 1e-4f);
  // An interval must be exceeded, not just reached, so a shot comes up to one frame late.
  EXPECT_GT(missiles[1].time - missiles[0].time, 3);
  EXPECT_EQ(missiles[0].position, g->shootPos->position());

  const auto rounds = Of(false);
  ASSERT_EQ(rounds.size() % 2, 0u);
  // Even at 0.3 s plus a frame per volley, 7 s holds 22 of them, so 20 leaves some slack.
  ASSERT_GE(rounds.size(), 2u * 20);
  EXPECT_GT(rounds[0].time, 0.3f);
  EXPECT_LE(rounds[0].time, 0.3f + kFrame + 1e-4f);
  for (size_t i = 0; i < rounds.size(); i += 2) {
    SCOPED_TRACE(i);
    // Two barrels, one frame, one direction.
    EXPECT_EQ(rounds[i].frame, rounds[i + 1].frame);
    // The helicopter holds still, so the barrels can be compared after the run.
    EXPECT_EQ(rounds[i].position, g->shootBulletPos[0]->position());
    EXPECT_EQ(rounds[i + 1].position, g->shootBulletPos[1]->position());
    EXPECT_EQ(rounds[i].rotation, rounds[i + 1].rotation);
    if (i >= 2) {
      const float gap = rounds[i].time - rounds[i - 2].time;
      EXPECT_GT(gap, 0.3f);
      EXPECT_LE(gap, 0.3f + kFrame + 1e-4f);
    }
  }
}

// The timers run on in frames without permission. An interval that ends in a forbidden odd frame
// fires in the next even one, hence a tolerance of two frames instead of one.
TEST_F(GuideMissileTest, PermissionInAlternateFramesFiresWheneverAnIntervalHasRunOut) {
  ShootGuideMissile* g = Gun();
  Play(*g, 60 * 4, [](int frame) { return frame % 2 == 0; });
  const auto missiles = Of(true);
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_LE(missiles[0].time, 3 + 2 * kFrame + 1e-4f);
  const auto rounds = Of(false);
  ASSERT_GE(rounds.size(), 2u * 10);
  for (size_t i = 2; i < rounds.size(); i += 2) {
    const float gap = rounds[i].time - rounds[i - 2].time;
    EXPECT_GT(gap, 0.3f);
    EXPECT_LE(gap, 0.3f + 2 * kFrame + 1e-4f);
  }
}

TEST_F(GuideMissileTest, VolleysAimWithinThreeMetresOfAPointAboveTheTarget) {
  ShootGuideMissile* g = Gun();
  Play(*g, 60 * 10, [](int) { return true; });
  const Vector3 aim = player_->transform()->position() + Vector3(0, 2, 0);
  const Vector3 from = g->transform()->position();
  float widest = 0;
  for (const auto& s : Of(false)) {
    // A unit vector, so the length of the cross product below is the distance in metres. The line
    // starts at the helicopter's own position, not at a barrel.
    const Vector3 dir = s.rotation * vec::forward;
    // Distance of the aim point from the line the volley was laid along.
    const float miss = Magnitude(Cross(aim - from, dir));
    EXPECT_LE(miss, 3 + 1e-3f);
    widest = std::max(widest, miss);
  }
  // Without this lower bound, a gun that aimed dead centre would pass too.
  EXPECT_GT(widest, 1) << "volleys scatter";
}

TEST_F(GuideMissileTest, HoldsFireWithNoPlayerInTheScene) {
  // Removed before the gun is built, so it has no target from its first frame. The 4 s with
  // permission outlast both firing intervals.
  world_->DestroyImmediate(player_.get());
  ShootGuideMissile* g = Gun();
  Play(*g, 60 * 4, [](int) { return true; });
  EXPECT_TRUE(HeliShotProbe::shots.empty());
}

}  // namespace
}  // namespace sw::game::testing
