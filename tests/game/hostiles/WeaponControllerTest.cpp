#include <gtest/gtest.h>

#include <vector>

#include "EnemyJetFixture.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game::testing {

namespace {

class EnemyJetWeapons : public EnemyJetFixture {
 protected:
  static constexpr int kRounds = 100000;

  // A launcher under the jet's "weapon" part that fires at every call and counts its rounds
  // (nothing is spawned: it has no shell).
  WeaponLauncher* Launcher(const Jet& j, const char* name) {
    Transform* weapon = j.go->transform()->Find("weapon");
    if (!weapon) weapon = world_->CreateObject("weapon", j.go->transform())->transform();
    auto* l = world_->CreateObject(name, weapon)->AddComponent<WeaponLauncher>();
    l->FireRate = -1;
    l->Ammo = l->AmmoMax = kRounds;
    j.go->GetComponent<WeaponController>()->WeaponLists.push_back(l);
    return l;
  }
  static int Fired(const WeaponLauncher& l) { return kRounds - l.Ammo; }
};

TEST_F(EnemyJetWeapons, LaunchesTheLauncherAtTheIndexWhenTheListHasIt) {
  Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false, false);
  WeaponLauncher* gun = Launcher(j, "Gun");
  WeaponLauncher* rail = Launcher(j, "Rail");
  auto* w = j.go->GetComponent<WeaponController>();
  w->WeaponLists.push_back(nullptr);  // an empty slot
  Frames(1);
  const struct Case {
    int index;
    int gun, rail;  // rounds fired by each
  } cases[] = {{0, 1, 0}, {1, 0, 1}, {2, 0, 0}, {3, 0, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const int g = Fired(*gun), r = Fired(*rail);
    w->LaunchWeapon(c.index);
    EXPECT_EQ(w->CurrentWeapon, c.index) << "becomes the current one either way";
    EXPECT_EQ(Fired(*gun) - g, c.gun);
    EXPECT_EQ(Fired(*rail) - r, c.rail);
    Frames(1);
  }
  // The current one fires without an index; switching walks the list and wraps.
  w->CurrentWeapon = 1;
  w->LaunchWeapon();
  EXPECT_EQ(Fired(*rail), 2);
  for (int expected : {2, 0, 1, 2, 0}) {
    w->SwitchWeapon();
    EXPECT_EQ(w->CurrentWeapon, expected);
  }
}

TEST_F(EnemyJetWeapons, AttackRateIsTheThresholdOfTheShotDraw) {
  // A target 200 m dead ahead: in range, in the cone, not yet close enough to break away, so
  // each frame draws exactly one number in 0..99 and shoots when it is above AttackRate.
  const int rates[] = {99, 80, 0};
  for (int rate : rates) {
    SCOPED_TRACE(rate);
    player_->transform()->SetPosition({0, 200, 200});
    Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
    WeaponLauncher* gun = Launcher(j, "Gun");
    j.ai->AIstate = AIState::Attacking;
    j.ai->Target = player_;
    j.ai->AttackRate = rate;
    Frames(1);  // starts
    Random draws = world_->random();
    std::vector<int> expected, fired;
    for (int i = 0; i < 300; ++i) {
      const int before = Fired(*gun);
      Frames(1);
      fired.push_back(Fired(*gun) - before);
      expected.push_back(draws.Range(0, 100) > rate ? 1 : 0);
    }
    EXPECT_EQ(fired, expected);
    int shots = 0;
    for (int f : fired) shots += f;
    if (rate == 99) {
      EXPECT_EQ(shots, 0);
    } else if (rate == 0) {
      EXPECT_GT(shots, 280) << "only a draw of 0 holds fire";
    }
    EXPECT_EQ(j.ai->AIstate, AIState::Attacking);
    world_->Destroy(j.go);
    Frames(1);
  }
}

TEST_F(EnemyJetWeapons, LockOnPicksOneOfTheLaunchers) {
  player_->transform()->SetPosition({0, 200, 500});
  for (int i = 0; i < 20; ++i) {
    Jet j = MakeJet({0, 200, 0}, {0, 0, 0}, false);
    Launcher(j, "Gun");
    Launcher(j, "Rail");
    Seconds(0.5f);
    ASSERT_EQ(j.ai->AIstate, AIState::Attacking);
    EXPECT_GE(j.ai->WeaponSelected, 0);
    EXPECT_LE(j.ai->WeaponSelected, 1);
    world_->Destroy(j.go);
    Frames(1);
  }
}

}  // namespace

}  // namespace sw::game::testing
