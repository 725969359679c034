/*
 * Drives the player's jet of JetFixture in a small world and checks what it does with input,
 * contacts and damage. A test sets keys, axes, accelerometer readings or fire flags, steps whole
 * frames of 1/50 s with one physics step each, and reads the result back from ammo, velocity,
 * rotation, health or the hit effects. Components begin their work in the first frame stepped, so
 * whatever the jet reads at its start must be set before that frame. Input, GameManager,
 * GameSettings, Screen and the time scale are shared state outside the world, which is why several
 * tests put them back by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "JetFixture.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayTexture.h"
#include "engine/ui/Text.h"
#include "game/aircraft/BulletUI.h"
#include "game/aircraft/CameraShake.h"
#include "game/aircraft/HittedGUI.h"
#include "game/aircraft/MissileUI.h"
#include "game/aircraft/SalvoUI.h"

namespace sw::game::testing {

namespace {

using JetTest = JetFixture;

TEST_F(JetTest, TheGunWinsOverTheMissilesWhileBothAreHeld) {
  // One frame lets the jet start and find its gun before any trigger is held; the shots counted
  // below begin after it.
  Frames(1);
  jet_->EnableShootMissile();
  jet_->EnableShootSalvo();
  jet_->EnableShootBullet();
  // The fixture's launchers have no fire rate, so a held launcher spends one round per physics
  // step: ten frames are ten rounds.
  Frames(10);
  EXPECT_EQ(Shots(gun_), 10);
  EXPECT_EQ(Shots(missiles_), 0);
  EXPECT_EQ(Shots(salvo_), 0) << "the gun holds the salvo back too";
  jet_->DisableShootBullet();
  Frames(5);
  EXPECT_EQ(Shots(gun_), 10);
  EXPECT_EQ(Shots(missiles_), 5) << "the missile button still held fires once the gun stops";
  EXPECT_EQ(Shots(salvo_), 5) << "the two missile launchers fire side by side";
  // Only the salvo is held from here on, so it goes from 5 to 10 while the missiles stay at 5.
  jet_->DisableShootMissile();
  Frames(5);
  EXPECT_EQ(Shots(missiles_), 5);
  EXPECT_EQ(Shots(salvo_), 10);
  jet_->DisableShootSalvo();
  Frames(5);
  EXPECT_EQ(Shots(salvo_), 10);
}

TEST_F(JetTest, TheSpaceKeyHoldsTheGunEvenWhenAFrameHasNoPhysicsStep) {
  Frames(1);
  Input::Get().SetKey("space", true);
  world_->Step(0.001f);  // no physics step in this frame: the press is seen by the next one
  Frames(1);
  EXPECT_TRUE(jet_->shootingBullet());
  Input::Get().SetKey("space", false);
  // The release also falls into a frame too short for a physics step, and must still be seen by
  // the step after it.
  world_->Step(0.001f);
  Frames(1);
  EXPECT_FALSE(jet_->shootingBullet());
}

// Holds each key, then the matching pad button, for four frames and expects four rounds from its
// own launcher and none from the other two.
TEST_F(JetTest, EachFireKeyAndPadButtonHoldsItsOwnLauncher) {
  WeaponLauncher* const launchers[] = {gun_, missiles_, salvo_};
  struct Case {
    const char* key;
    PadButton pad;
    int fires;  // into launchers
  } cases[] = {{"space", PadButton::RightTrigger, 0},
               {"m", PadButton::LeftTrigger, 1},
               {"n", PadButton::LeftShoulder, 2}};
  Frames(1);
  for (const Case& c : cases) {
    for (bool pad : {false, true}) {
      SCOPED_TRACE(std::string(c.key) + (pad ? " (pad)" : ""));
      auto hold = [&](bool down) {
        if (pad)
          Input::Get().SetPadButton(c.pad, down);
        else
          Input::Get().SetKey(c.key, down);
      };
      // The launchers keep their spent rounds through all six passes, so each pass counts from
      // where the last one ended.
      int before[3];
      for (int i = 0; i < 3; ++i) before[i] = Shots(launchers[i]);
      hold(true);
      Frames(4);
      hold(false);
      // Two frames with nothing held: a trigger that stayed down after its release would push the
      // count past 4.
      Frames(2);
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Shots(launchers[i]) - before[i], i == c.fires ? 4 : 0) << launchers[i]->name();
    }
  }
}

TEST_F(JetTest, ThrottleZeroGivesNoThrustAndReverseIsHalfStrength) {
  // One step of force F = 10 * forwardForce * step * v (halved for v <= 0) on 1 kg.
  struct Case {
    // With v = 1 the force is 10 * 50 * 0.02 = 10, which over 0.02 s on 1 kg gives 0.2 m/s. Full
    // reverse gives half of that, -0.1 m/s.
    float v, expect;
  } cases[] = {{1, 10 * 50 * kFrame * kFrame}, {0, 0}, {-1, -0.5f * 10 * 50 * kFrame * kFrame}};
  jet_->forwardForce = 50;
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    // Cleared for each case, as the expected value is the speed gained in one single step.
    body_->SetVelocity({0, 0, 0});
    Input::Get().SetAxis("Vertical", c.v);
    Frames(1);
    EXPECT_NEAR(body_->velocity().z, c.expect, 1e-5f);
    EXPECT_NEAR(body_->velocity().x, 0, 1e-6f);
  }
}

// The jet has its starting rotation and flies at height 100, well away from ground and ceiling, so
// the signs of the world velocity show the direction of the push. The size of the push is left
// open.
TEST_F(JetTest, SidePushIsInvertedAndTheVerticalPushIsNot) {
  jet_->sideForce = 100;
  Frames(1);
  Input::Get().SetAxis("Mouse X", 1);
  Input::Get().SetAxis("Mouse Y", 1);
  Frames(1);
  EXPECT_LT(body_->velocity().x, 0);
  EXPECT_GT(body_->velocity().y, 0);
}

// The fences stand at 1000 either way on x and z. The jet is set back on the line first and then
// moves on with its unchanged velocity, so from x = 1500 at 3 m/s it ends the frame at 1000 + 3 *
// 0.02 = 1000.06.
TEST_F(JetTest, FencesPutTheJetBackOnTheLineAndKeepItsSpeed) {
  struct Case {
    Vector3 from, line;  // line: the fenced position, before this step's motion
  } cases[] = {
      {{1500, 50, 0}, {1000, 50, 0}},         {{-1200, 50, 10}, {-1000, 50, 10}},
      {{20, 50, 1001}, {20, 50, 1000}},       {{0, 50, -5000}, {0, 50, -1000}},
      {{-1300, 50, 1100}, {-1000, 50, 1000}},  // both in one step
      {{999, 50, -999}, {999, 50, -999}},      // inside: untouched
  };
  Frames(1);
  // Large enough that one step's motion (0.06 on x, 0.08 on z) stands out from the 0.01 tolerance:
  // a jet stopped at the fence would fail.
  const Vector3 v{3, 0, -4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.x);
    jet_->transform()->SetPosition(c.from);
    body_->SetVelocity(v);
    Frames(1);
    const Vector3 p = jet_->transform()->position();
    EXPECT_NEAR(p.x, c.line.x + v.x * kFrame, 1e-2f);
    EXPECT_NEAR(p.z, c.line.z + v.z * kFrame, 1e-2f);
    EXPECT_NEAR(body_->velocity().x, v.x, 1e-4f);
    EXPECT_NEAR(body_->velocity().z, v.z, 1e-4f);
  }
}

// Heights outside 0 to 200 are brought to the nearer limit within one step; the limits themselves
// and a height between them stay as they are.
TEST_F(JetTest, AltitudeStaysWithinGroundAndCeiling) {
  struct Case {
    float from, to;
  } cases[] = {{250, 200}, {200, 200}, {-5, 0}, {0, 0}, {80, 80}};
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    jet_->transform()->SetPosition({0, c.from, 0});
    // With no speed the step adds no motion, so the height read back is the limited one alone.
    body_->SetVelocity({0, 0, 0});
    Frames(1);
    EXPECT_NEAR(jet_->transform()->position().y, c.to, 1e-3f);
  }
}

TEST_F(JetTest, HeldAsAtStartTheJetDoesNotTurnAndLevelsOut) {
  // Must come before the first frame: an uncalibrated jet takes the reading at its start as
  // neutral. Set later, the same reading would count as a tilt and turn the jet.
  Input::Get().SetAcceleration({0.1f, -0.2f, -0.97f});  // how the player holds the phone
  jet_->transform()->SetEulerAngles({20, 30, 40});
  Frames(1);
  // With the starting frame this makes 101 steps, and 0.98^101 is about 0.13: the pitch of 20
  // falls to about 2.6 degrees and the roll of 40 to about 5.2.
  for (int i = 0; i < 100; ++i) Frames(1);
  const Vector3 e = jet_->eulerBuilt();
  EXPECT_NEAR(e.y, 30, 1e-3f) << "no yaw";
  // Each step closes 2% of the gap (factor = step): 100 steps leave 0.98^101 of it.
  EXPECT_NEAR(e.x, 20 * std::pow(0.98f, 101), 0.05f);
  EXPECT_NEAR(e.z, 40 * std::pow(0.98f, 101), 0.05f);
}

// The sideways reading of 0.5 adds 0.5 * turnSpeed to the yaw in each of ten steps. If the yaw
// were scaled by the step's length it would come out 50 times smaller.
TEST_F(JetTest, SidewaysTiltYawsEveryStepAndLeansAgainstTheTurn) {
  Frames(1);
  Input::Get().SetAcceleration({0.5f, 0, -0.87f});
  Frames(10);
  const Vector3 e = jet_->eulerBuilt();
  EXPECT_NEAR(e.y, 10 * 0.5f * jet_->turnSpeed, 1e-3f) << "yaw is per step, not per second";
  EXPECT_LT(e.z, 0) << "rolled toward -d.x";
}

// Sensitivity sets how far one step turns the jet toward the rotation it has built from the tilt.
// At 1 it arrives in a single step, and at 10 it arrives too without shooting past; at 0.25 it
// covers between a tenth and a half of the way.
TEST_F(JetTest, LowSensitivityTurnsOnlyPartWay) {
  struct Case {
    float sensitivity;
    bool snaps;
  } cases[] = {{0.25f, false}, {1, true}, {10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sensitivity);
    jet_->sensitivity = c.sensitivity;
    jet_->transform()->SetRotation(Identity());
    Frames(1);
    const Quaternion before = jet_->transform()->rotation();
    Input::Get().SetAcceleration({0.8f, 0, -0.6f});
    Frames(1);
    // Read after the step, since the step that turns the jet also builds the angles it turns
    // toward.
    const Quaternion goal = Euler(jet_->eulerBuilt());
    const float turned = Angle(before, jet_->transform()->rotation());
    const float wanted = Angle(before, goal);
    if (c.snaps) {
      EXPECT_NEAR(Angle(jet_->transform()->rotation(), goal), 0, 0.05f);
    } else {
      EXPECT_GT(turned, 0.1f * wanted);
      EXPECT_LT(turned, 0.5f * wanted);
    }
    // The next case needs a jet with no built-up angles and a flat neutral reading, so the
    // component is replaced and the phone laid flat before the new one starts.
    Input::Get().SetAcceleration({0, 0, -1});
    jet_->transform()->SetRotation(Identity());
    // Fetched while the component still exists; the frame after Destroy lets the removal take
    // place before another PlayerControl is added to the same object.
    GameObject* jet = jet_->gameObject();
    world_->Destroy(jet_);
    Frames(1);
    jet_ = jet->AddComponent<PlayerControl>();
    jet_->touchCtrl = touch_;
    jet_->tiltSmoothing = 0;
    jet_->tiltDeadZone = 0;
  }
}

// What the jet makes of the accelerometer besides the plain difference from the neutral reading.
TEST_F(JetTest, TiltReadingFilterDeadZoneOverrideCalibrationAndScreenTurn) {
  // The dead zone is taken off the reading, not just used as a threshold: 0.3 with a zone of 0.05
  // gives 0.25. Full stick to the left stands for a sideways tilt of -0.5 and leaves the other
  // axis alone. The calibrated case measures from the stored neutral: -0.9 less -0.9 is 0 on y.
  struct Case {
    const char* what;
    Vector3 accel;
    float deadZone = 0, steer = 0;
    ScreenRotation rotation = ScreenRotation::R0;
    bool calibrated = false;
    Vector2 expect;
  } cases[] = {
      {"plain", {0.3f, -0.2f, -0.93f}, 0, 0, ScreenRotation::R0, false, {0.3f, -0.2f}},
      {"inside the dead zone", {0.03f, -0.02f, -1}, 0.04f, 0, ScreenRotation::R0, false, {0, 0}},
      {"past the dead zone", {0.3f, 0, -0.95f}, 0.05f, 0, ScreenRotation::R0, false, {0.25f, 0}},
      {"the stick replaces sideways tilt",
       {0.3f, 0.1f, -0.95f},
       0,
       -1,
       ScreenRotation::R0,
       false,
       {-0.5f, 0.1f}},
      {"screen turned a quarter",
       {0.3f, 0.1f, -0.95f},
       0,
       0,
       ScreenRotation::R90,
       false,
       {0.1f, -0.3f}},
      {"calibrated upright", {0.3f, -0.9f, -0.3f}, 0, 0, ScreenRotation::R0, true, {0.3f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.calibrated) {
      // The stored neutral has to be in place before the new jet starts below; in the other cases
      // there is none and the jet takes its own first reading.
      GameSettings::SetTiltNeutral({0, -0.9f, -0.4f});
    } else {
      SavedData::Store().DeleteKey(GameSettings::kTiltXKey);
      GameSettings::Reload();
    }
    Screen::SetRotation(c.rotation);
    // Flat has no x or y part, so as a neutral it leaves the later reading's x and y unchanged and
    // the expected tilts can be read straight from the table.
    Input::Get().SetAcceleration({0, 0, -1});
    world_->Destroy(jet_);
    Frames(1);
    jet_ = world_->Find("Player")->AddComponent<PlayerControl>();
    jet_->touchCtrl = touch_;
    jet_->tiltSmoothing = 0;
    jet_->tiltDeadZone = c.deadZone;
    Frames(1);  // starts: level as held now (flat), unless calibrated
    Input::Get().SetAcceleration(c.accel);
    Input::Get().SetAxis("Horizontal", c.steer);
    Frames(1);
    EXPECT_NEAR(jet_->tilt().x, c.expect.x, 1e-4f);
    EXPECT_NEAR(jet_->tilt().y, c.expect.y, 1e-4f);
    Input::Get().SetAxis("Horizontal", 0);
  }
  // The screen's rotation is not part of the world and would carry over into later tests.
  Screen::SetRotation(ScreenRotation::R0);
}

TEST_F(JetTest, TheFilterSmoothsAShakyReading) {
  // The fixture turns smoothing off, so it is set here, before the jet's first frame.
  jet_->tiltSmoothing = 0.1f;
  Frames(1);
  Input::Get().SetAcceleration({0.4f, 0, -0.9f});
  Frames(1);
  EXPECT_GT(jet_->tilt().x, 0.02f);
  EXPECT_LT(jet_->tilt().x, 0.15f) << "one step takes only part of a sudden change";
  // After 51 steps, about a second, less than 0.25% of the jump to 0.4 may be left.
  Frames(50);
  EXPECT_NEAR(jet_->tilt().x, 0.4f, 1e-3f);
}

// Every jet starts whole, however little the last one left (a lost jet must not make the next
// mission unwinnable); the bar shows the share of a whole jet after every hit, a few dozen hits
// down it (fewer the harder the game), and the loss is reported once.
TEST_F(JetTest, AJetStartsWholeTheBarShowsEachHitAndSustainedFireDownsIt) {
  // On Normal 40 hits of 2.5 use up exactly 100. Where the damage does not divide 100 evenly, the
  // count rounds up, as the last hit need only cover what remains.
  struct Case {
    Difficulty difficulty;
    int lostAt;  // the hit that downs a whole jet: 100 / (2.5 x the difficulty's factor)
  } cases[] = {{Difficulty::Easy, 67}, {Difficulty::Normal, 40}, {Difficulty::Hard, 29}};
  auto* bar = world_->CreateObject("Bar")->AddComponent<Image>();
  for (const Case& c : cases) {
    SCOPED_TRACE(GameSettings::DifficultyName(c.difficulty));
    GameSettings::SetDifficulty(c.difficulty);
    GameManager::Instance().playerhealthamount = 0;  // spent by the jet of an earlier mission
    GameManager::Instance().GameStatus.clear();
    // A new health component stands for the next mission's jet: adding it must refill the amount
    // set to 0 above.
    world_->Destroy(health_);
    Frames(1);
    health_ = world_->Find("Player")->AddComponent<PlayerHealthManager>();
    health_->PlayerHealth = bar;
    Frames(1);
    EXPECT_EQ(GameManager::Instance().playerhealthamount, PlayerHealthManager::kFullHealth);
    EXPECT_EQ(bar->fillAmount, 1);
    int hits = 0;
    float lastFill = 1;
    // The cap ends the loop if the loss is never reported; the hit count below then fails instead
    // of the test hanging.
    while (!GameManager::Instance().IsLost() && hits < 200) {
      health_->OnDamage();
      ++hits;
      // The downing hit is left out here; after the loop the bar is checked to be at 0.
      if (!GameManager::Instance().IsLost()) {
        ASSERT_LT(bar->fillAmount, lastFill) << "hit " << hits << " shows on the bar";
        EXPECT_NEAR(bar->fillAmount,
                    GameManager::Instance().playerhealthamount / PlayerHealthManager::kFullHealth,
                    1e-6f);
        lastFill = bar->fillAmount;
      }
    }
    EXPECT_EQ(hits, c.lostAt);
    EXPECT_EQ(bar->fillAmount, 0);
    EXPECT_EQ(level_->failureCause(), LevelManager::kJetDown);
    // Later hits lower the value but report nothing new.
    GameManager::Instance().GameStatus.clear();
    // The status was cleared just above, so a second report of the loss would show up in IsLost
    // again.
    health_->OnDamage();
    EXPECT_FALSE(GameManager::Instance().IsLost());
    EXPECT_TRUE(health_->dead());
  }
  GameSettings::SetDifficulty(Difficulty::Normal);
}

TEST_F(JetTest, HealthExactlyZeroAfterAHitIsALoss) {
  // The amount is refilled when the health component is added, which SetUp has already done, so
  // the value set here lasts through the first frame. One hit takes it to exactly 0, which must
  // count as lost just like a value below it.
  GameManager::Instance().playerhealthamount = PlayerHealthManager::kHitDamage;
  Frames(1);
  health_->OnDamage();
  EXPECT_EQ(GameManager::Instance().playerhealthamount, 0);
  EXPECT_TRUE(GameManager::Instance().IsLost());
}

// With the health spent, any contact at all ends the jet.
TEST_F(JetTest, ASpentJetIsLostOnItsFirstContactAndTheCameraFollowsTheWreck) {
  GameManager::Instance().playerhealthamount = 0;
  GameObject* rock = world_->CreateObject("Rock");
  // The rock's near face is at z = 11 and the jet's box reaches 2 ahead of its centre, so they
  // touch at z = 9: 0.3 s at 30 m/s, or 15 of the 30 frames run below.
  rock->transform()->SetPosition({0, 100, 12});
  rock->AddComponent<BoxCollider>()->size = {10, 10, 2};
  Frames(1);
  body_->SetVelocity({0, 0, 30});
  Frames(30);
  // The jet is gone, so jet_, body_, health_ and the launchers under it must not be used in the
  // rest of this test. The camera is an object of its own and stays valid.
  EXPECT_EQ(world_->Find("Player"), nullptr);
  GameObject* wreck = world_->Find("Wreck(Clone)");
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(follow_->Target.get(), wreck);

  // The camera closes on the point behind and above the wreck and looks ahead of it. Each step
  // covers the share gap * step of the gap, so a gap of g is left near 1 / (1/g + t) after t s.
  Frames(200);
  const Transform& w = *wreck->transform();
  // Built from the fixture's Offset {20, 0.3, 12}: 12 behind the wreck, 0.3 of that distance (3.6)
  // above it, and a look-at point 20 ahead.
  const Vector3 desired = w.position() + (-w.forward() + w.up() * 0.3f) * 12.0f;
  const Transform& cam = *follow_->transform();
  // After 4 s the gap is below 1/4 = 0.25 however large it was at first, which is inside the 0.3
  // allowed.
  EXPECT_LT(Distance(cam.position(), desired), 0.3f);
  const Vector3 look = Normalized(w.position() + w.forward() * 20.0f - cam.position());
  EXPECT_GT(Dot(cam.forward(), look), 0.999f);

  // The reference w ends with the wreck; only the camera's transform is read from here on.
  world_->Destroy(wreck);
  Frames(1);
  const Vector3 still = cam.position();
  Frames(20);
  EXPECT_EQ(cam.position(), still) << "nothing left to follow";
}

// Lays one object after another over the jet and compares the health lost, the flash and the shake
// of that single contact. Which effect follows depends on the object's name or tag, and the
// player's own bullet and the water cost nothing.
TEST_F(JetTest, BulletsHurtAndFlashMiniRocketsShakeBuildingsHurtWaterDoesNot) {
  GameObject* hits = world_->CreateObject("Hits");
  auto* gui = hits->AddComponent<HittedGUI>();
  for (int i = 0; i < 5; ++i) {
    auto* o = world_->CreateObject("Hit", hits->transform())->AddComponent<OverlayTexture>();
    o->color.a = 0;
    gui->hittedGUI.push_back(o);
  }
  auto* shake = follow_->gameObject()->AddComponent<CameraShake>();
  jet_->hittedGUI = gui;
  jet_->camShake = shake;
  struct Case {
    const char* name;
    const char* tag;
    float damage;
    bool flash, shakes;
  } cases[] = {
      {"bullet_enemy(Clone)", "", PlayerHealthManager::kHitDamage, true, false},
      {"bullet_enemy air(Clone)", "", PlayerHealthManager::kHitDamage, true, false},
      {"bullet_minirocket(Clone)", "", PlayerHealthManager::kHitDamage, false, true},
      {"missile_enemy(Clone)", "missile", PlayerHealthManager::kMissileDamage, true, true},
      {"Block", "buildings", PlayerHealthManager::kHitDamage, false, false},
      {"Sea", "water", 0, false, false},
      {"bullet_normal(Clone)", "", 0, false, false},
  };
  Frames(1);
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& o : gui->hittedGUI) o->color.a = 0;
    shake->shake = 0;
    const float before = GameManager::Instance().playerhealthamount;
    // Each case gets a fresh place 100 further on. The last is at z = 700, still inside the fence
    // at 1000, which would otherwise move the jet off the object.
    z += 100;
    jet_->transform()->SetPosition({0, 100, z});
    body_->SetVelocity({0, 0, 0});
    GameObject* o = world_->CreateObject(c.name);
    o->SetTag(c.tag);
    // Only 1 from the jet's centre, so the boxes overlap from the start and a single step is
    // enough for the contact.
    o->transform()->SetPosition({0, 100, z + 1});
    o->AddComponent<BoxCollider>()->size = {1, 1, 1};
    Frames(1);
    EXPECT_NEAR(GameManager::Instance().playerhealthamount, before - c.damage, 1e-4f);
    int lit = 0;
    // A flash starts at 0.5 and fades by 0.2 a second, so after this one frame it is still about
    // 0.496; the threshold leaves room for that.
    for (const auto& ov : gui->hittedGUI) lit += ov->color.a > 0.45f;
    if (c.flash) {
      EXPECT_GE(lit, 1);
    } else {
      EXPECT_EQ(lit, 0);
    }
    EXPECT_EQ(shake->shake > 0, c.shakes);
    world_->Destroy(o);
    Frames(1);
  }
}

TEST_F(JetTest, HitFlashesLightTwoOfFiveAndFadeInTwoAndAHalfSeconds) {
  GameObject* hits = world_->CreateObject("Hits");
  auto* gui = hits->AddComponent<HittedGUI>();
  // One overlay more than the bullet flash picks from, so that the sixth staying dark shows where
  // the picks end.
  for (int i = 0; i < 6; ++i) {
    auto* o = world_->CreateObject("Hit", hits->transform())->AddComponent<OverlayTexture>();
    o->color.a = 0;
    gui->hittedGUI.push_back(o);
  }
  Frames(1);
  int everLit[6] = {};
  // A bullet makes two picks that may fall on the same overlay, hence one or two lit. The picks
  // vary, and 200 rounds give each of the first five ample chance to come up.
  for (int n = 0; n < 200; ++n) {
    for (const auto& o : gui->hittedGUI) o->color.a = 0;
    gui->HittedBullet();
    int lit = 0;
    for (size_t i = 0; i < 6; ++i)
      if (gui->hittedGUI[i]->color.a == 0.5f) ++lit, ++everLit[i];
    EXPECT_GE(lit, 1);
    EXPECT_LE(lit, 2);
  }
  for (int i = 0; i < 5; ++i) EXPECT_GT(everLit[i], 0) << i;
  EXPECT_EQ(everLit[5], 0) << "the picks are among the first five";

  gui->HittedMissile();
  // A missile lights the whole list, the sixth overlay included. No frame has passed yet, so the
  // value is still exactly 0.5.
  for (const auto& o : gui->hittedGUI) EXPECT_EQ(o->color.a, 0.5f);
  Frames(62);  // 1.24 s
  EXPECT_NEAR(gui->hittedGUI[0]->color.a, 0.5f - 0.2f * 1.24f, 1e-3f);
  // 126 frames in all are 2.52 s, and 0.2 * 2.52 = 0.504 is just more than the 0.5 the flash began
  // with.
  Frames(64);
  EXPECT_LE(gui->hittedGUI[0]->color.a, 0);
}

TEST_F(JetTest, AShakeLastsItsGameTimeAndHoldsWhileTimeIsFrozen) {
  auto* shake = follow_->gameObject()->AddComponent<CameraShake>();
  // Without this the camera would also move after the jet, and the position checks below could not
  // tell that from the shake.
  follow_->Target.Reset();  // the camera stands still but for the shake
  Frames(1);
  shake->shake = 0.6f;
  Time::SetTimeScale(0);
  Frames(1);
  const Vector3 held = follow_->transform()->localPosition();
  Frames(100);
  EXPECT_EQ(shake->shake, 0.6f);
  EXPECT_EQ(follow_->transform()->localPosition(), held) << "no jitter while frozen";
  Time::SetTimeScale(1);
  int frames = 0;
  Vector3 last = follow_->transform()->localPosition();
  bool moved = false;
  while (shake->shake > 0 && frames < 100) {
    Frames(1);
    ++frames;
    moved = moved || follow_->transform()->localPosition() != last;
    last = follow_->transform()->localPosition();
  }
  EXPECT_GE(frames, 30) << "0.6 s at 50 frames a second";
  // One frame more than 0.6 / 0.02 = 30 is allowed for rounding, as repeated subtraction may leave
  // a tiny rest.
  EXPECT_LE(frames, 31);
  EXPECT_TRUE(moved);
  Frames(5);
  EXPECT_EQ(follow_->transform()->localPosition(), last) << "over: it stays where it ended";
}

// Presses and releases are checked without a frame in between, so the buttons must change the
// jet's flags at once rather than at the next step.
TEST_F(JetTest, FireButtonsRaiseAndLowerTheFlagsAndAMissileButtonWithoutAJetDoesNothing) {
  auto* gunButton = world_->CreateObject("Gun")->AddComponent<BulletUI>();
  auto* missileButton = world_->CreateObject("Missile")->AddComponent<MissileUI>();
  auto* salvoButton = world_->CreateObject("Salvo")->AddComponent<SalvoUI>();
  gunButton->player = jet_->gameObject();
  missileButton->player = jet_->gameObject();
  salvoButton->player = jet_->gameObject();
  Frames(1);
  gunButton->OnPointerDown({});
  missileButton->OnPointerDown({});
  salvoButton->OnPointerDown({});
  EXPECT_TRUE(jet_->shootingBullet());
  EXPECT_TRUE(jet_->shootingMissile());
  EXPECT_TRUE(jet_->shootingSalvo());
  gunButton->OnPointerUp({});
  missileButton->OnPointerUp({});
  salvoButton->OnPointerUp({});
  EXPECT_FALSE(jet_->shootingBullet());
  EXPECT_FALSE(jet_->shootingMissile());
  EXPECT_FALSE(jet_->shootingSalvo());

  // The label under the gun button follows the magazine.
  auto* label = world_->CreateObject("Ammo")->AddComponent<Text>();
  gunButton->ammoText = label;
  gun_->Ammo = 7;
  Frames(1);
  EXPECT_EQ(label->text, "7");
  gun_->Ammo = 0;
  // Both are set by hand, since the label shows the reload only by what the launcher reports, not
  // by waiting for one.
  gun_->Reloading = true;
  Frames(1);
  EXPECT_EQ(label->text, "RELOAD");

  // This button has no player set. Pressing it must pass without a fault and leave the flags of
  // the jet that does exist alone.
  auto* orphan = world_->CreateObject("Orphan")->AddComponent<MissileUI>();
  orphan->OnPointerDown({});
  orphan->OnPointerUp({});
  EXPECT_FALSE(jet_->shootingMissile());
}

// Checks the wiring in the real template rather than the fixture's hand-built jet: each button
// must reach its own launcher and show that launcher's rounds. The new jet is placed 300 ahead,
// clear of the fixture's.
TEST_F(JetTest, TheJetTemplateGivesEveryLauncherItsButton) {
  GameObject* jet =
      world_->Instantiate(LoadTemplate(*world_, "jet_player"), {0, 120, 300}, Identity());
  ASSERT_NE(jet, nullptr);
  Frames(50);  // 1 s: more than any launcher's fire rate since the start
  struct Case {
    const char* button;
    const char* launcher;
  } cases[] = {{"HUD/Gun", "weapon/Bullet"},
               {"HUD/Missile", "weapon/GuideMissile"},
               {"HUD/Salvo", "weapon/Missile"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Transform* buttonAt = jet->transform()->Find(c.button);
    Transform* launcherAt = jet->transform()->Find(c.launcher);
    ASSERT_TRUE(buttonAt && launcherAt);
    auto* button = buttonAt->GetComponent<FireButton>();
    auto* launcher = launcherAt->GetComponent<WeaponLauncher>();
    ASSERT_TRUE(button && launcher);
    const int ammo = launcher->Ammo;
    button->OnPointerDown({});
    // Held for one frame and so one physics step, which takes exactly one round; the frame after
    // the release leaves time for the label to follow.
    Frames(1);
    button->OnPointerUp({});
    Frames(1);
    EXPECT_EQ(launcher->Ammo, ammo - 1);
    EXPECT_EQ(button->ammoText->text, std::to_string(ammo - 1));
  }
}

TEST_F(JetTest, StartSetsMaxHealthAndFindsTheGunByItsPath) {
  // maxHealth is static and may already be 100 from an earlier jet, so a wrong value is put in
  // first to show that the start writes it.
  PlayerControl::maxHealth = 3;
  Frames(1);
  EXPECT_EQ(PlayerControl::maxHealth, 100);
  // The fixture assigns the missile and salvo launchers but never this one: the jet has to find
  // the gun itself as "Bullet" under "weapon".
  EXPECT_EQ(jet_->b_WeaponLauncher.get(), gun_);
}

TEST_F(JetTest, WithoutAGunThereIsNothingToFireAndNoFault) {
  // Removed at once and before the first frame, so the jet finds no gun when it starts. gun_ is no
  // longer valid afterwards, and only the missiles are counted.
  world_->DestroyImmediate(gun_->gameObject());
  Frames(1);
  jet_->EnableShootBullet();
  Frames(5);
  EXPECT_EQ(Shots(missiles_), 0);
}

}  // namespace

}  // namespace sw::game::testing
