/*
 * Runs soldiers, pooled rounds, health bars and a crashing jet through stepped frames and checks
 * the state they leave behind. A soldier test asks the fixture for a soldier, places the hero,
 * then advances the world with Frames or Seconds so that the script's own updates act; damage is
 * mostly dealt by direct calls to ApplyDamage. The attack flag, the shot times and the level's
 * objective count live outside the soldier. The bar tests add a camera, because whether a bar is
 * drawn depends on where the camera sees its target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CombatFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/SoldierBullet.h"
#include "game/enemies/enemyHealthBar.h"
#include "game/enemies/wwenemydead.h"
#include "game/hero/KickDamageEnemy.h"
#include "kits/character/HitFeedback.h"

namespace sw::game::testing {

namespace {

using SoldierTest = CombatFixture;

// The hero this far (squared) in front of the soldier.
void PlaceHero(GameObject& hero, const EnemyScript& s, float d2) {
  // The offset runs along world +z whatever way the soldier faces, and the root turns the squared
  // distance into a length: a d2 of 25 puts the hero 5 units away.
  hero.transform()->SetPosition(s.transform()->position() + Vector3(0, 0, std::sqrt(d2)));
}

TEST_F(SoldierTest, StateFollowsTheSquaredDistanceToTheHero) {
  // maxRange 400, shootableDistance 80: both bounds belong to the farther state.
  struct Case {
    float d2;
    bool inRange, attack;
    const char* pose;
  } cases[] = {
      {900, false, false, "idle_2"}, {400, false, false, "idle_2"}, {399, true, false, "walk"},
      {80, true, false, "walk"},     {79, true, true, "walk"},      {4, true, true, "walk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d2);
    EnemyScript* s = Soldier({0, 0, 0});
    PlaceHero(*hero_, *s, c.d2);
    Frames(1);
    EXPECT_EQ(s->isInRange, c.inRange);
    EXPECT_EQ(EnemyScript::attack, c.attack);
    EXPECT_EQ(Pose(*s), c.pose);
    // Destroyed and stepped once, so that this soldier is gone before the next case; attack is
    // static, and a second soldier still updating could overwrite what the next case reads.
    world_->Destroy(s->gameObject());
    Frames(1);
  }
}

TEST_F(SoldierTest, BurstsFireEveryHalfSecondForOneSecondThenRestTwo) {
  EnemyScript* s = Soldier({0, 0, 0});
  PlaceHero(*hero_, *s, 25);
  Seconds(10);
  const auto& t = ShotProbe::times;
  // Two shots a burst, a burst every 3 s or so: 0.5, 3.0, 3.5, 6.1, 6.6, 9.1, 9.6.
  ASSERT_EQ(t.size(), 7u);
  // The first shot opens a burst with no gap before it, so the count starts at one. Of the listed
  // times, the gaps 0.5 to 3.0, 3.5 to 6.1 and 6.6 to 9.1 each open another: one single shot and
  // three pairs, seven in all.
  int bursts = 1;
  for (size_t i = 1; i < t.size(); ++i) {
    const float gap = t[i] - t[i - 1];
    if (gap < 1) {
      EXPECT_GT(gap, s->shootInterval);
      EXPECT_LT(gap, s->shootInterval + 0.05f);
    } else {
      EXPECT_GT(gap, s->shootRestTime) << "a new burst only after the rest";
      ++bursts;
    }
  }
  EXPECT_EQ(bursts, 4);
  EXPECT_EQ(Pose(*s), "super_shot");
}

TEST_F(SoldierTest, StandsStillWhenTimeStops) {
  EnemyScript* s = Soldier({0, 0, 0});
  hero_->transform()->SetPosition({6, 0, 0});  // to its right: it has to turn
  Seconds(0.55f);                              // attacking, in a burst
  const size_t shots = ShotProbe::times.size();
  // The hero stands at a yaw of 90 degrees, so at 30 the soldier still has 60 to turn; a turn that
  // ignored the time scale would show up as a changed angle.
  s->transform()->SetEulerAngles({0, 30, 0});  // turned away again
  const Quaternion facing = s->transform()->rotation();
  Time::SetTimeScale(0);
  Frames(600);
  EXPECT_LE(ShotProbe::times.size(), shots + 1);
  const Vector3 before = EulerAngles(facing), after = EulerAngles(s->transform()->rotation());
  EXPECT_NEAR(after.y, before.y, 1e-4f);
}

TEST_F(SoldierTest, DiesOnceAndGoesInertFourSecondsLater) {
  EnemyScript* s = Soldier({0, 0, 0}, 0);  // never notices the hero
  // Held separately because the script takes itself off the body later, after which s must not be
  // used.
  Ref<GameObject> body = s->gameObject();
  Frames(1);
  s->ApplyDamage(60);
  // Of 100 hit points 40 are left, and the bar's scale is that share: 0.4. The next 60 take health
  // to -20, which kills.
  EXPECT_NEAR(s->enemyhealtsprite[0]->localScale().x, 0.4f, 1e-5f);
  s->ApplyDamage(60);
  EXPECT_TRUE(s->isdead);
  EXPECT_EQ(level_->Objectives, 4);
  Frames(1);
  EXPECT_EQ(body->GetComponent<kits::MinimapMarker>(), nullptr);
  EXPECT_FALSE(body->transform()->Find("enemyhealth")->gameObject()->activeSelf());
  EXPECT_EQ(Pose(*s), "die_knees");
  // A hit on the dead soldier only flinches it: the hidden bar goes negative, no count.
  s->ApplyDamage(20);
  EXPECT_EQ(Pose(*s), "get_damage");
  // Health is now -20 - 20 = -40, and the scale follows it below zero: -40 / 100.
  EXPECT_NEAR(s->enemyhealtsprite[1]->localScale().x, -0.4f, 1e-5f);
  EXPECT_EQ(level_->Objectives, 4);

  // Together with the frame run above this stops just short of four seconds after the death; the
  // 0.2 s that follow cross it.
  Seconds(3.9f);
  EXPECT_NE(body->GetComponent<EnemyScript>(), nullptr);
  Seconds(0.2f);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->GetComponent<EnemyScript>(), nullptr);
  EXPECT_EQ(body->GetComponent<Rigidbody>(), nullptr);
  EXPECT_FALSE(body->GetComponent<CapsuleCollider>()->enabled());
}

TEST_F(SoldierTest, BlowsFlashAndPushHimAndTheLastOneBursts) {
  EnemyScript* s = Soldier({0, 0, 3}, 0);
  auto* fb = s->gameObject()->AddComponent<kits::HitFeedback>();
  Frames(1);
  const float before = Distance(s->transform()->position(), hero_->transform()->position());
  s->ApplyDamage(20);
  EXPECT_EQ(fb->hits(), 1);
  EXPECT_GT(fb->flashLevel(), 0.5f);
  // The push is spread over pushTime, so the distance is measured only after it has run out.
  Seconds(fb->pushTime + 0.05f);
  const float after = Distance(s->transform()->position(), hero_->transform()->position());
  EXPECT_NEAR(after - before, fb->pushDistance, 0.1f);  // away from the hero
  s->ApplyDamage(100);
  EXPECT_TRUE(fb->killed());
  EXPECT_NE(world_->Find("HitBurst"), nullptr);
  s->ApplyDamage(20);  // the dead only flinch
  EXPECT_EQ(fb->hits(), 2);
}

// A lit point light anywhere counts against the renderer's light budget, so a round's light and
// renderers are on only while they show, and a spent round is the one fired next.
TEST_F(SoldierTest, RoundsAreDrawnAndLitOnlyWhileTheyShow) {
  GameObject* round = world_->CreateTemplate("Round");
  auto* tmplBullet = round->AddComponent<SoldierBullet>();
  round->AddComponent<MeshRenderer>();
  GameObject* flash = world_->CreateObject("Flash", round->transform());
  flash->AddComponent<MeshRenderer>();
  flash->AddComponent<Light>()->lightType = LightType::Point;
  SoldierBullet::Reserve(*world_, *round, 1);
  Frames(1);
  auto& lights = world_->Get<Renderer>().lights();

  const auto ready = world_->FindObjectsOfType<SoldierBullet>();
  ASSERT_EQ(ready.size(), 1u);
  GameObject* parked = ready[0]->gameObject();
  struct Shown {
    bool body, flash;
  };
  // The light is looked up in the renderer's own list and not by its enabled flag, since being in
  // that list is what uses up the budget.
  auto expectShown = [&](GameObject& r, Shown want) {
    Transform* f = r.transform()->Find("Flash");
    EXPECT_EQ(r.GetComponent<MeshRenderer>()->isActiveAndEnabled(), want.body);
    EXPECT_EQ(f->GetComponent<MeshRenderer>()->isActiveAndEnabled(), want.flash);
    EXPECT_EQ(lights.Contains(f->GetComponent<Light>()), want.flash);
  };
  {
    SCOPED_TRACE("parked");
    expectShown(*parked, {false, false});
  }

  GameObject* fired = SoldierBullet::Fire(*world_, *round, {0, 1, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_EQ(fired, parked);
  {
    SCOPED_TRACE("fired");
    expectShown(*fired, {true, true});
  }
  Seconds(tmplBullet->flashTime + 0.05f);
  {
    SCOPED_TRACE("flying, flash over");
    expectShown(*fired, {true, false});
  }
  // Counted on top of the flash wait above, so the round's whole life is over by then.
  Seconds(tmplBullet->lifeTime);
  {
    SCOPED_TRACE("spent");
    expectShown(*fired, {false, false});
  }
  EXPECT_EQ(SoldierBullet::Fire(*world_, *round, {0, 1, 0}, Quaternion(1, 0, 0, 0)), fired);
  SCOPED_TRACE("fired again");
  expectShown(*fired, {true, true});
}

TEST_F(SoldierTest, FiveKicksFellHimAndCountOnce) {
  EnemyScript* s = Soldier({0, 0, 2}, 0);
  GameObject* kick = world_->CreateObject("KickHit", hero_->transform());
  kick->transform()->SetLocalPosition({0, 1, 1.5f});
  auto* box = kick->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {1, 1, 1};
  kick->AddComponent<KickDamageEnemy>();
  hero_->AddComponent<Rigidbody>()->isKinematic = true;
  kick->SetActive(false);
  Frames(1);
  // The sixth kick lands on a dead soldier: health goes from 0 to -20, yet the objective count
  // drops no further. The box stays on for three frames and still takes only 20, so a kick hurts
  // once per switching on.
  for (int i = 1; i <= 6; ++i) {
    kick->SetActive(true);
    Frames(3);
    kick->SetActive(false);
    Frames(3);
    EXPECT_FLOAT_EQ(s->health, 100.0f - 20 * i) << "kick " << i;
  }
  EXPECT_TRUE(s->isdead);
  EXPECT_EQ(level_->Objectives, 4);
}

// A combat world with a main camera and a drone 10 units along +z that carries a bar. SetUp runs
// no frame, so each test has to step through the bar's three waiting frames itself.
class HealthBar : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    GameObject* cam = world_->CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    target_ = world_->CreateObject("Drone");
    target_->transform()->SetPosition({0, 0, 10});
    bar_ = target_->AddComponent<enemyHealthBar>();
  }
  GameObject* target_ = nullptr;
  enemyHealthBar* bar_ = nullptr;
};

TEST_F(HealthBar, WaitsThreeFramesAndNeverDrawsWhilePaused) {
  Rect back, fill;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    EXPECT_FALSE(bar_->BarRects(back, fill)) << "frame " << i + 1;
  }
  Frames(1);
  ASSERT_TRUE(bar_->BarRects(back, fill));
  EXPECT_EQ(back.width, 30);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(fill.width, 30);
  Time::SetTimeScale(0);
  Frames(1);
  EXPECT_FALSE(bar_->BarRects(back, fill));
}

TEST_F(HealthBar, FillFollowsTheHealthItIsSent) {
  Frames(4);
  bar_->InitHealth(250);
  // 100 of 250 is 0.4 of the full 30 units, a fill of 12. The negative value sent later is held at
  // 0 and empties the fill, while the back keeps its width.
  bar_->RecvHealthVal(100);
  Rect back, fill;
  ASSERT_TRUE(bar_->BarRects(back, fill));
  EXPECT_FLOAT_EQ(fill.width, 12);
  bar_->RecvHealthVal(-5);
  EXPECT_EQ(bar_->shownHealth(), 0);
  ASSERT_TRUE(bar_->BarRects(back, fill));
  EXPECT_EQ(fill.width, 0);
  EXPECT_EQ(back.width, 30);
}

TEST_F(HealthBar, OnlyForTargetsAheadNearAndNearTheMiddle) {
  // Distance is bounded at both ends: 399 is drawn, 401 and 0.7 are not. Off to the side, (4, 0,
  // 10) lies about 22 degrees from the view axis and is dropped, while (0, 0.5, 10) lies about 3
  // degrees away and is kept.
  struct Case {
    Vector3 at;
    bool drawn;
  } cases[] = {
      {{0, 0, 10}, true},   {{0, 0, 399}, true}, {{0, 0, 401}, false},  {{0, 0, 0.7f}, false},
      {{0, 0, -10}, false}, {{4, 0, 10}, false}, {{0, 0.5f, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.z + 1000 * c.at.x);
    target_->transform()->SetPosition(c.at);
    Frames(4);
    Rect back, fill;
    EXPECT_EQ(bar_->BarRects(back, fill), c.drawn);
  }
}

// The air missions put the level's "Main Camera" away and show the world through the jet's
// chase camera: a target beside that camera, far from the hidden one, still gets its bar.
TEST_F(HealthBar, FollowsTheCameraThatTakesOverWhenMainCameraIsPutAway) {
  GameObject* chase = world_->CreateObject("JetCamera");
  chase->SetTag("Jet");
  chase->transform()->SetPosition({0, 0, 1000});
  chase->AddComponent<Camera>();
  target_->transform()->SetPosition({0, 0, 1010});
  Frames(4);
  Rect back, fill;
  EXPECT_FALSE(bar_->BarRects(back, fill)) << "1010 m from the main camera";
  world_->Find("Main Camera")->SetActive(false);
  // One frame is enough: the bar picks up the other camera, 10 units from the target, without
  // waiting three frames again.
  Frames(1);
  EXPECT_TRUE(bar_->BarRects(back, fill));
}

// Soldiers and gunners keep their hit points in EnemyScript, which hands them to the bar.
TEST_F(SoldierTest, HitsShowOnTheSoldiersBarUntilItDies) {
  EnemyScript* s = Soldier({0, 0, 0});
  auto* bar = s->gameObject()->AddComponent<enemyHealthBar>();
  s->health = 80;
  Frames(1);
  EXPECT_EQ(bar->shownHealth(), 80);
  s->ApplyDamage(30);
  EXPECT_EQ(bar->shownHealth(), 50);
  s->ApplyDamage(70);
  EXPECT_EQ(bar->shownHealth(), 0);
  EXPECT_FALSE(bar->enabled()) << "the body stays; its bar goes";
}

TEST(EnemyDead, PitchesTowardSixtyWhileFlyingOn) {
  RegisterAllTypes();
  World world;
  world.MakeCurrent();
  GameObject* jet = world.CreateObject("Jet");
  jet->transform()->SetEulerAngles({0, 90, 0});
  auto* crash = jet->AddComponent<wwenemydead>();
  // Each step closes 0.5 / 60 of the remaining angle, so 0.9917 to the power of 60, about 0.605,
  // is still open at the end: the pitch is 60 * 0.395, about 23.7 degrees.
  for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
  // One second of easing at 0.5 per second covers about 40 % of the way.
  EXPECT_NEAR(crash->pitch(), 60 * (1 - std::pow(1 - 0.5f / 60, 60)), 0.2f);
  EXPECT_NEAR(jet->transform()->eulerAngles().y, 90, 0.01f);
  EXPECT_GT(jet->transform()->position().x, 18);  // about 20 m/s, mostly still level
  EXPECT_LT(jet->transform()->position().y, 0);   // nose down
}

}  // namespace
}  // namespace sw::game::testing
