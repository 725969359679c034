// The turret that turns toward the player's tank or car, and the gunner that fires bursts.
#include <optional>

#include "HostilesFixture.h"
#include "game/hostiles/RotateTurret.h"
#include "game/hostiles/ShootBullet.h"

namespace sw::game::testing {
namespace {

using TurretTest = HostilesFixture;
using GunnerTest = HostilesFixture;

// The turret is placed facing +z, so vec::forward in a row means it has not turned. Range is taken
// to the tank even while the car is out: with the tank at 90 m, a car 5 m away still leaves the
// turret frozen. Height drops out of the aim, so a tank at (0, 60, -30) gives plain vec::back.
TEST_F(TurretTest, TurnsWhileTheTankIsWithin80MetresAndTheCarWins) {
  struct Case {
    const char* what;
    Vector3 tank;
    bool tankOut;
    std::optional<Vector3> car;  // none: the scene leaves carplayer empty
    bool carOut;
    Vector3 facing;
  } cases[] = {
      {"tank at 80 m", {80, 0, 0}, true, std::nullopt, false, vec::right},
      {"tank at 80.5 m: frozen", {80.5f, 0, 0}, true, std::nullopt, false, vec::forward},
      {"tank above: only its bearing counts", {0, 60, -30}, true, std::nullopt, false, vec::back},
      {"car and tank out: the car", {80, 0, 0}, true, Vector3{-30, 0, 0}, true, vec::left},
      {"car switched off: the tank", {80, 0, 0}, true, Vector3{-30, 0, 0}, false, vec::right},
      {"tank switched off: the car", {80, 0, 0}, false, Vector3{-30, 0, 0}, true, vec::left},
      {"car near, tank beyond range: frozen",
       {90, 0, 0},
       true,
       Vector3{-5, 0, 0},
       true,
       vec::forward},
      {"nothing ever out: holds its placing",
       {50, 0, 0},
       false,
       Vector3{-5, 0, 0},
       false,
       vec::forward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    GameObject* tank = Object("Tank", c.tank);
    GameObject* turret = Object("Turret", {0, 0, 0});
    auto* rt = turret->AddComponent<RotateTurret>();
    rt->player = tank->transform();
    tank->SetActive(c.tankOut);
    if (c.car) {
      GameObject* car = Object("Car", *c.car);
      rt->carplayer = car->transform();
      car->SetActive(c.carOut);
    }
    Seconds(1);
    EXPECT_TRUE(Near(turret->transform()->forward(), c.facing));
    EXPECT_TRUE(Near(turret->transform()->up(), vec::up)) << "turns about its up axis only";
  }
}

TEST_F(TurretTest, FindsTheTankByNameAndKeepsTheLastAimWhenBothGo) {
  GameObject* tank = Object("Tank", {0, 0, -40});
  GameObject* car = Object("Car", {40, 0, 0});
  car->SetActive(false);
  GameObject* turret = Object("Turret", {0, 0, 0});
  auto* rt = turret->AddComponent<RotateTurret>();
  rt->carplayer = car->transform();
  Frames(1);
  // player was left unset, so this transform comes from the turret's own search for the name Tank.
  ASSERT_EQ(rt->player.get(), tank->transform());
  EXPECT_TRUE(Near(rt->aim(), {0, 0, -40}));
  // One frame turns it a third of the way; with both gone it carries on toward the old aim.
  EXPECT_FALSE(Near(turret->transform()->forward(), vec::back, 0.1f));
  // The car has been off since the start, so from here no target is out and the turret has just
  // its stored aim of (0, 0, -40) to finish the turn with.
  tank->SetActive(false);
  Seconds(1);
  EXPECT_TRUE(Near(turret->transform()->forward(), vec::back));

  GameObject* lone = Object("Turret", {500, 0, 0});
  // The first turret already holds its reference, but one added after the renaming finds no Tank
  // and must keep its placing.
  tank->SetName("Gone");
  auto* idle = lone->AddComponent<RotateTurret>();
  Seconds(0.5f);
  EXPECT_EQ(idle->player.get(), nullptr);
  EXPECT_TRUE(Near(lone->transform()->forward(), vec::forward));
}

class GunnerTestBase : public HostilesFixture {
 protected:
  // A gunner at the origin with the player (and a car, if asked) at the given places.
  ShootBullet* Gunner(Vector3 player, std::optional<Vector3> car = std::nullopt) {
    player_ = Object("Player", player);
    GameObject* g = Object("Gunner", {0, 0, 0});
    // Kept inactive until the bullet, the scatter and the car are set, so ShootBullet does not run
    // on half-filled fields.
    g->SetActive(false);
    auto* s = g->AddComponent<ShootBullet>();
    s->bullet = round_;
    s->rndRange = 0;
    if (car) {
      car_ = Object("Car", *car);
      s->playercar = car_->transform();
    }
    g->SetActive(true);
    return s;
  }
  std::vector<float> Times() const {
    std::vector<float> t;
    for (const auto& s : RoundProbe::shots) t.push_back(s.time);
    return t;
  }
  GameObject* player_ = nullptr;
  GameObject* car_ = nullptr;
};

using GunnerBursts = GunnerTestBase;

TEST_F(GunnerBursts, OneBulletPerTargetThatIsOutAimedTwoMetresUp) {
  struct Case {
    const char* what;
    Vector3 player;
    std::optional<Vector3> car;
    bool carOut;
    int perShot;
  } cases[] = {
      {"player only, no car set", {0, 0, 60}, std::nullopt, false, 1},
      {"player and car out", {0, 0, 60}, Vector3{60, 0, 0}, true, 2},
      {"car switched off", {0, 0, 60}, Vector3{60, 0, 0}, false, 1},
      {"player far, car near: both", {0, 0, 400}, Vector3{60, 0, 0}, true, 2},
      {"player at 100 m", {0, 0, 100}, std::nullopt, false, 1},
      {"both out of range", {0, 0, 100.5f}, Vector3{101, 0, 0}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    // Gunner writes car_ only when a car is given; without this reset a case with no car would
    // switch the object of the case before.
    car_ = nullptr;
    Gunner(c.player, c.car);
    if (car_) car_->SetActive(c.carOut);
    Seconds(0.5f);  // the first burst of play: shots at 0.2 and 0.4 s
    // Two shot moments times the targets: 4 rounds with player and car, 0 when both are out of
    // range. One target in range is enough to fire at both, as the 400 m row shows.
    ASSERT_EQ(RoundProbe::shots.size(), static_cast<size_t>(2 * c.perShot));
    for (size_t i = 0; i < RoundProbe::shots.size(); ++i) {
      const auto& shot = RoundProbe::shots[i];
      // With two targets the rounds alternate, even indices for the player and odd for the car;
      // with one, i % 1 is 0 and the player is meant. A perShot of 0 expects no rounds, so the
      // modulo is never reached.
      const Vector3 at = (i % c.perShot == 0 ? c.player : *c.car) + Vector3(0, 2, 0);
      EXPECT_TRUE(Near(shot.forward, Normalized(at), 1e-4f)) << "shot " << i;
    }
  }
}

TEST_F(GunnerBursts, ScatterStaysWithinItsRadius) {
  ShootBullet* s = Gunner({0, 0, 50});
  s->rndRange = 3;
  Seconds(9);
  ASSERT_GT(RoundProbe::shots.size(), 10u);
  const Vector3 aim(0, 2, 50);
  for (const auto& shot : RoundProbe::shots) {
    // The aim point lies on the shot's line within 3 m of (0, 2, 50).
    const Vector3 closest = shot.forward * Dot(aim, shot.forward);
    // The scattered point itself lies on the shot's line, so the nearest point of that line can be
    // no farther from the aim than the scatter was. The extra 1e-3 absorbs rounding.
    EXPECT_LE(Distance(closest, aim), 3.0f + 1e-3f);
  }
}

TEST_F(GunnerBursts, BurstOfFiveThenTwoSecondPause) {
  Gunner({0, 0, 30});
  Seconds(7.5f);
  const std::vector<float> t = Times();
  // 0.2..0.8 in the first second of play, then bursts from about 3 s and 6 s.
  ASSERT_EQ(t.size(), 4u + 5u + 5u);
  EXPECT_GT(t[4], 3.0f);
  EXPECT_LT(t[4], 3.1f);
  // 0.2167 s is 13 frames of 1/60 s. The loop starts at 5 because t[4] opens the burst and the gap
  // before it is a pause.
  for (int i = 5; i < 9; ++i) EXPECT_NEAR(t[i] - t[i - 1], 0.2167f, 0.02f);
  EXPECT_GT(t[9] - t[8], 2.0f);
}

TEST_F(GunnerBursts, LeavingMidBurstAndComingBackResumesWithAPause) {
  ShootBullet* s = Gunner({0, 0, 30});
  Seconds(3.3f);  // inside the burst that began at about 3 s
  ASSERT_FALSE(s->resting());
  const size_t before = RoundProbe::shots.size();
  player_->transform()->SetPosition({0, 0, 300});
  Seconds(10);
  EXPECT_EQ(RoundProbe::shots.size(), before) << "nothing fired out of range";
  EXPECT_FALSE(s->resting()) << "the clock held while out of range";
  const float back = Time::time();
  player_->transform()->SetPosition({0, 0, 30});
  Frames(1);
  EXPECT_TRUE(s->resting()) << "the burst has expired: a pause first";
  Seconds(2.5f);
  ASSERT_GT(RoundProbe::shots.size(), before);
  const float first = RoundProbe::shots[before].time;
  // The pause is counted from the return and not from the moment the player left; ten seconds away
  // would otherwise have used it up and the first shot would come at once.
  EXPECT_GT(first - back, 2.0f);
  EXPECT_LT(first - back, 2.1f);
}

}  // namespace
}  // namespace sw::game::testing
