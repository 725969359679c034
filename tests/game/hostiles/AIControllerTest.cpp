/*
 * Places enemy jets in chosen positions relative to a player, blocks or a battle centre, runs a
 * few frames and checks the state the pilot moves to and what it tells the flight system. Patrol,
 * climb, attack, wander and the return to a battle centre are covered, mostly by tables with
 * values on both sides of a limit. Most cases start by forcing a state or a target. A very long
 * TimeToLock or a high AttackRate keeps locking on or shooting out of the way. Jets and blocks are
 * destroyed between cases, with a frame for them to go, so that they do not affect the next one.
 */
#include <gtest/gtest.h>

#include <set>

#include "EnemyJetFixture.h"

namespace sw::game::testing {

namespace {

using EnemyJetPilot = EnemyJetFixture;

// A dot product above 0.9999 means the nose is within about 0.8 degrees of dir, whose length does
// not matter.
bool Facing(const Transform& t, Vector3 dir) {
  return Dot(t.forward(), Normalized(dir)) > 0.9999f;
}

TEST_F(EnemyJetPilot, FacesThePlayerAtOnceOnlyBeyond600m) {
  player_->transform()->SetPosition({0, 200, 0});
  // At exactly 600 m the jet keeps its heading, so the limit itself still counts as near.
  const struct Case {
    float d;
    bool snaps;
  } cases[] = {{600, false}, {600.5f, true}, {3000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    Jet j = MakeJet({c.d, 200, 0}, {0, 0, 0}, false);  // heading +z, across the line to the player
    // Keeps the jet from locking on, so that any turn toward the player comes from the distance
    // rule.
    j.ai->TimeToLock = 1e6f;
    Frames(1);
    EXPECT_EQ(Facing(*j.go->transform(), {-1, 0, 0}), c.snaps);
    EXPECT_EQ(Facing(*j.go->transform(), {0, 0, 1}), !c.snaps);
    // Turned away again, it faces the player again in the next frame.
    j.go->transform()->SetEulerAngles({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Facing(*j.go->transform(), {-1, 0, 0}), c.snaps);
    EXPECT_EQ(j.ai->AIstate, AIState::Patrol) << "nothing ahead, high enough: no climb";
    world_->Destroy(j.go);
    Frames(1);
  }
}

TEST_F(EnemyJetPilot, ClimbsAwayFromTheGroundAndObstaclesButNotFromShots) {
  // Behind the jets and between about 410 and 485 m from them, so the turn toward a player beyond
  // 600 m does not interfere with the ray ahead.
  player_->transform()->SetPosition({0, 300, -400});
  const struct Case {
    const char* what;
    float height;
    const char* blockTag;  // something 50 m ahead, or nothing
    AIState after;
  } cases[] = {
      {"59 m, clear air", 59, nullptr, AIState::FlyUP},
      {"60 m, clear air", 60, nullptr, AIState::Patrol},
      {"100 m, a building ahead", 100, "buildings", AIState::FlyUP},
      // Above 150 m the climb ends in the frame it begins.
      {"200 m, a building ahead", 200, "buildings", AIState::TurnPosition},
      {"100 m, a bullet ahead", 100, "bullet", AIState::Patrol},
      {"100 m, a missile ahead", 100, "missile", AIState::Patrol},
      {"30 m, a bullet ahead", 30, "bullet", AIState::Patrol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* block = c.blockTag ? Block("Thing", c.blockTag, {0, c.height, 50}) : nullptr;
    Jet j = MakeJet({0, c.height, 0}, {0, 0, 0}, false);
    j.ai->TimeToLock = 1e6f;
    Frames(1);
    EXPECT_EQ(j.ai->AIstate, c.after);
    EXPECT_EQ(j.flight->Sangsung, c.after == AIState::FlyUP) << "the climb is flown straight";
    world_->Destroy(j.go);
    if (block) world_->Destroy(block);
    Frames(1);
  }
}

TEST_F(EnemyJetPilot, TheNoseRayEndsTheStraightRunOnlyOnWhatTheClimbIgnores) {
  // The 100 m watch runs first: anything solid ahead starts a climb, flown straight, so only
  // a shot touching the nose actually ends the straight run.
  player_->transform()->SetPosition({0, 300, -400});
  const struct Case {
    const char* what;
    const char* name;
    const char* tag;
    float ahead;  // [m] from the jet's centre to the block's near face
    bool straight;
    AIState state;
  } cases[] = {
      {"a bullet at the nose", "bullet_enemy(Clone)", "bullet", 2.5f, false, AIState::Patrol},
      {"a bullet 4 m ahead", "bullet_enemy(Clone)", "bullet", 4, true, AIState::Patrol},
      {"a rock at the nose", "Rock", "Untagged", 2.5f, true, AIState::FlyUP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The block is 2 m deep, so its centre goes 1 m beyond the wanted near face: for 2.5 m ahead
    // it stands at 3.5.
    GameObject* block = Block(c.name, c.tag, {0, 100, c.ahead + 1}, {4, 4, 2});
    Jet j = MakeJet({0, 100, 0}, {0, 0, 0}, false);
    j.go->GetComponent<BoxCollider>()->size = {2, 1, 2};
    j.ai->TimeToLock = 1e6f;
    // Set beforehand so that finding it false can only mean that the run was ended during the
    // frame.
    j.flight->Sangsung = true;
    Frames(1);
    EXPECT_EQ(j.flight->Sangsung, c.straight);
    EXPECT_EQ(j.ai->AIstate, c.state);
    world_->Destroy(j.go);
    world_->Destroy(block);
    Frames(1);
  }
}

TEST_F(EnemyJetPilot, TheClimbLevelsADiveThenPullsUpTo20Degrees) {
  // The jet covers up to 800 m along z. The player is 500 m away at the start, 300 m when the jet
  // passes and 500 m again at the end, so the turn toward a far player never disturbs the climb.
  player_->transform()->SetPosition({300, 40, 400});  // to the side, within 600 m throughout
  const struct Case {
    const char* what;
    // Positive pitch points the nose down, so 350 is 10 degrees up.
    float height, pitch;
    bool leaves;  // reaches 150 m and wanders within 20 s
  } cases[] = {
      {"diving 20 deg", 50, 20, true},
      {"nose up 10 deg", 50, 350, true},
      {"exactly level", 40, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Jet j = MakeJet({0, c.height, 0}, {c.pitch, 0, 0});
    j.ai->TimeToLock = 1e6f;
    float lowest = c.height, seconds = 0;
    // The 20 s limit ends the run for the level jet, which never gets out of the climb.
    while (j.ai->AIstate != AIState::TurnPosition && seconds < 20) {
      Frames(1);
      seconds += kFrame;
      // Remembers the lowest point of the run. The final height alone would not show how deep the
      // dive went before it was caught.
      lowest = std::min(lowest, j.go->transform()->position().y);
    }
    EXPECT_EQ(j.ai->AIstate == AIState::TurnPosition, c.leaves);
    if (c.leaves) {
      EXPECT_GT(j.go->transform()->position().y, AIController::kClimbedHeight);
      EXPECT_FALSE(j.flight->Sangsung) << "physics flight resumes";
      EXPECT_FLOAT_EQ(j.flight->RotationSpeed, 1);
      EXPECT_NEAR(j.go->transform()->eulerAngles().x, AIController::kClimbPitch, 3);
      EXPECT_GT(lowest, c.height - 25) << "the dive is caught";
    } else {
      // A jet that is exactly level keeps flying level, straight on at 40 m/s.
      EXPECT_EQ(j.ai->AIstate, AIState::FlyUP);
      const Vector3 at = j.go->transform()->position();
      EXPECT_FLOAT_EQ(at.y, c.height);
      EXPECT_NEAR(at.z, FlightSystem::kStraightSpeed * 20, 2);
    }
    world_->Destroy(j.go);
    Frames(1);
  }
}

// Both limits are strict: the boost needs more than 300 m and the break-away less than 100 m.
// Being close is not enough either, since the target must also be in front: at 50 m behind the
// attack goes on, at about 71 m and 45 degrees off the nose it breaks away.
TEST_F(EnemyJetPilot, RangeAndConeDecideBoostShotAndBreakAway) {
  // Attacking the player from (0, 200, 0), nose along +z; AttackRate 99 never fires.
  const struct Case {
    const char* what;
    Vector3 target;
    bool boosts;
    AIState after;
  } cases[] = {
      {"just out of range", {0, 200, 300.5f}, true, AIState::Attacking},
      {"exactly at range", {0, 200, 300}, false, AIState::Attacking},
      {"exactly a third of range", {0, 200, 100}, false, AIState::Attacking},
      {"just inside a third", {0, 200, 99.9f}, false, AIState::TurnPosition},
      {"close but behind", {0, 200, -50}, false, AIState::Attacking},
      {"close, 45 deg off the nose", {50, 200, 50}, false, AIState::TurnPosition},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player_->transform()->SetPosition(c.target);
    Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
    j.ai->AIstate = AIState::Attacking;
    j.ai->Target = player_;
    j.ai->AttackRate = 99;
    const float before = j.flight->moveSpeed();
    Frames(1);
    // A boost shows as a gain in speed within the single frame.
    EXPECT_EQ(j.flight->moveSpeed() > before, c.boosts);
    EXPECT_EQ(j.ai->AIstate, c.after);
    EXPECT_EQ(j.flight->PositionTarget, c.target) << "the flight target is the target";
    world_->Destroy(j.go);
    Frames(1);
  }
}

TEST_F(EnemyJetPilot, LocksOnToThePlayerAfterTimeToLock) {
  player_->transform()->SetPosition({0, 200, 500});
  Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
  j.ai->TimeToLock = 2;
  // Just short of the two seconds, so there must be no target yet.
  Seconds(1.9f);
  EXPECT_EQ(j.ai->AIstate, AIState::Patrol);
  EXPECT_FALSE(j.ai->Target);
  EXPECT_FALSE(j.flight->FollowTarget);
  Seconds(0.5f);  // a draw of 31 or more comes within a few frames
  EXPECT_EQ(j.ai->AIstate, AIState::Attacking);
  EXPECT_EQ(j.ai->Target.get(), player_);
  EXPECT_TRUE(j.flight->FollowTarget);

  // With no player at all, a patrolling jet wanders.
  world_->DestroyImmediate(player_);
  Jet alone = MakeJet({0, 200, 0}, {0, 0, 0}, false);
  Frames(1);
  EXPECT_EQ(alone.ai->AIstate, AIState::TurnPosition);
}

TEST_F(EnemyJetPilot, WandersFor25To29SecondsThenAttacksAgain) {
  player_->transform()->SetPosition({0, 200, 500});  // static: the wander stays level
  Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
  j.ai->Target = player_;
  j.ai->turnPosition();
  j.ai->AIstate = AIState::TurnPosition;
  Frames(2);  // the first frame only sees where the target is
  EXPECT_EQ(j.ai->drift().y, 0) << "level against a standing target";
  const Vector3 before = j.flight->PositionTarget;
  Frames(10);
  // Every frame adds the forward direction plus the same drift to the flight target, so ten frames
  // add ten times that sum.
  EXPECT_NEAR(Distance(j.flight->PositionTarget, before + (vec::forward + j.ai->drift()) * 10.0f),
              0, 1e-3f)
      << "the point runs ahead of the nose and drifts every frame";
  while (j.ai->AIstate == AIState::TurnPosition && Time::time() < 40) Frames(1);
  EXPECT_EQ(j.ai->AIstate, AIState::Attacking);
  EXPECT_GT(Time::time(), 25);
  EXPECT_LT(Time::time(), 30);
}

TEST_F(EnemyJetPilot, BreakAwayDriftCoversItsRanges) {
  Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
  std::set<float> xs, ys, zs;
  // With three or four possible values per axis, 500 draws make it practically certain that each
  // one turns up.
  for (int i = 0; i < 500; ++i) {
    j.ai->turnPosition();
    xs.insert(j.ai->drift().x);
    ys.insert(j.ai->drift().y);
    zs.insert(j.ai->drift().z);
  }
  // The values are 1 apart. Upward drift has one step more than the other two axes, so it can
  // reach 1.2 where they stop at 0.2.
  const std::set<float> side{-1.8f, -0.8f, 0.2f}, up{-1.8f, -0.8f, 0.2f, 1.2f};
  EXPECT_EQ(xs, side);
  EXPECT_EQ(ys, up);
  EXPECT_EQ(zs, side);
  EXPECT_EQ(j.ai->AIstate, AIState::TurnPosition);
}

TEST_F(EnemyJetPilot, AttackFlagTogglesAttackAndPatrol) {
  player_->transform()->SetPosition({0, 200, 500});
  // A target other than the player, so the test can see whether the flag changed it. Leaving the
  // attack switches to the player; entering it keeps the drone.
  GameObject* drone = Block("Drone", "Enemy", {0, 200, -500}, {1, 1, 1});
  const struct Case {
    AIState from, to;
    bool targetsPlayer, boosts;
  } cases[] = {
      {AIState::Attacking, AIState::Patrol, true, false},
      {AIState::TurnPosition, AIState::Attacking, false, true},
      {AIState::FlyUP, AIState::Attacking, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
    j.ai->TimeToLock = 1e6f;
    j.ai->AttackRate = 99;
    j.ai->AIstate = c.from;
    j.ai->Target = drone;
    j.ai->attakingflag = true;
    const float before = j.flight->moveSpeed();
    Frames(1);
    EXPECT_FALSE(j.ai->attakingflag) << "consumed";
    EXPECT_EQ(j.ai->AIstate, c.to);
    EXPECT_EQ(j.ai->Target.get() == player_, c.targetsPlayer);
    // Attacking from 500 m boosts anyway; the flag's own boost shows from other states.
    if (c.boosts) {
      EXPECT_GT(j.flight->moveSpeed(), before);
    }
    world_->Destroy(j.go);
    Frames(1);
  }
}

TEST_F(EnemyJetPilot, TellsAStandingTargetFromAMovingAndAClimbingOne) {
  const struct Case {
    Vector3 step;  // the target's move in one frame
    // A height change of 0.5 m in a frame still counts as moving and 0.6 m as flying. The last
    // case sinks, so it is the size of the change that matters and not its direction.
    TargetBehavior seen;
  } cases[] = {
      {{0, 0, 0}, TargetBehavior::Static},     {{3, 0, 0}, TargetBehavior::Moving},
      {{0, 0.5f, 0}, TargetBehavior::Moving},  {{0, 0.6f, 0}, TargetBehavior::Flying},
      {{0, -0.6f, 2}, TargetBehavior::Flying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.seen));
    GameObject* t = Block("Target", "Untagged", {0, 100, 1000}, {1, 1, 1});
    Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
    j.ai->TimeToLock = 1e6f;
    j.ai->Target = t;
    // The first frame gives the pilot a position to compare with; the move is then judged in the
    // second.
    Frames(1);
    t->transform()->SetPosition(t->transform()->position() + c.step);
    Frames(1);
    EXPECT_EQ(j.ai->targetBehaviour(), c.seen);
    world_->Destroy(j.go);
    world_->Destroy(t);
    Frames(1);
  }
}

TEST_F(EnemyJetPilot, ABattleCentreCallsStrayJetsBack) {
  player_->transform()->SetPosition({0, 200, 300});
  GameObject* centre = world_->CreateObject("Centre");
  centre->transform()->SetPosition({0, 200, 0});
  const struct Case {
    const char* what;
    bool withCentre;
    float away;
    AIState from, after;
  } cases[] = {
      {"wandering, no centre", false, 900, AIState::TurnPosition, AIState::TurnPosition},
      {"wandering, within reach", true, 500, AIState::TurnPosition, AIState::TurnPosition},
      {"wandering, too far", true, 900, AIState::TurnPosition, AIState::Idle},
      {"attacking, too far", true, 900, AIState::Attacking, AIState::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Jet j = MakeJet({c.away, 200, 0}, {0, 0, 0}, false);
    // The reach around the centre: 900 m lies outside it and 500 m inside. Without a centre the
    // same 900 m has no effect.
    j.ai->FlyDistance = 800;
    j.ai->AttackRate = 99;
    j.ai->Target = player_;
    j.ai->AIstate = c.from;
    if (c.withCentre) j.ai->CenterOfBattle = centre->transform();
    Frames(1);
    EXPECT_EQ(j.ai->AIstate, c.after);
    if (c.after == AIState::Idle) {
      EXPECT_FALSE(j.ai->Target);
      // A recalled jet has dropped its target and steers for the centre itself.
      EXPECT_EQ(j.flight->PositionTarget, centre->transform()->position());
      // Back within reach of the centre, it patrols again.
      j.go->transform()->SetPosition({700, 200, 0});
      Frames(1);
      EXPECT_EQ(j.ai->AIstate, AIState::Patrol);
    }
    world_->Destroy(j.go);
    Frames(1);
  }
}

}  // namespace

}  // namespace sw::game::testing
