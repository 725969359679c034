// The hero's hit volumes against kit brutes and soldiers, through real trigger contacts.
#include <gtest/gtest.h>

#include "game/enemies/CombatFixture.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/InstantDeath.h"
#include "game/hero/ThrowWeb.h"
#include "kits/character/EnemyAI.h"

namespace sw::game::testing {
namespace {

// Places a volume made by Volume() against targets about 2 m ahead. The tests switch the volume on
// and read the damage, the flags and the objective count afterwards.
class Melee : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    // Volume() gives its objects no body of their own. They hang under the hero, so this kinematic
    // body is the one they move with.
    auto* rb = hero_->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // A static outlives the world of one test. It is set here and put back in TearDown so that a
    // test which clears it does not change the next one.
    DemageEnemy::isPunch = true;
  }
  void TearDown() override {
    DemageEnemy::isPunch = true;
    DemageEnemy::enemyDEtectedOnHit = false;
    CombatFixture::TearDown();
  }
  // A switched-off hit volume 1.5 m ahead of the hero.
  template <class T>
  T* Volume(const char* name) {
    GameObject* v = world_->CreateObject(name, hero_->transform());
    // With the hero at the origin the 1 m box spans z = 1 to 2. A brute at z = 2 with a 0.4 m
    // radius starts at 1.6, so the two overlap without anyone moving.
    v->transform()->SetLocalPosition({0, 1, 1.5f});
    auto* box = v->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {1, 1, 1};
    // Switched off before T is added, so a test can still set the tag and fields. The contact
    // begins when the test activates the object.
    v->SetActive(false);
    return v->AddComponent<T>();
  }
  kits::EnemyAI* Brute(Vector3 at, float health) {
    GameObject* b = world_->CreateObject("Brute");
    b->SetTag("Enemy");
    b->transform()->SetPosition(at);
    b->AddComponent<Rigidbody>()->isKinematic = true;
    auto* cap = b->AddComponent<CapsuleCollider>();
    cap->center = {0, 1, 0};
    cap->radius = 0.4f;
    // The marker and the capsule are the signs of life the tests read: a felled brute has lost the
    // first and has the second disabled.
    b->AddComponent<kits::MinimapMarker>();
    auto* ai = b->AddComponent<kits::EnemyAI>();
    ai->currentHealth = health;
    ai->sensorRadius = 0;  // stands still: these tests are about the hits
    ai->attackDamage = 0;
    return ai;
  }
};

TEST_F(Melee, PunchOnlyChecksWhileTheKitDealsTheDamage) {
  kits::EnemyAI* brute = Brute({0, 0, 2}, 50);
  auto* punch = Volume<DemageEnemy>("RightHandHit");
  Frames(1);
  punch->gameObject()->SetActive(true);
  Seconds(0.3f);
  EXPECT_TRUE(DemageEnemy::enemyDEtectedOnHit);
  EXPECT_EQ(brute->currentHealth, 50);
  EXPECT_NE(brute->GetComponent<kits::MinimapMarker>(), nullptr);
  EXPECT_TRUE(brute->GetComponent<CapsuleCollider>()->enabled());
  EXPECT_EQ(level_->Objectives, 5);
  // The first contact disarms the volume.
  EXPECT_FALSE(punch->GetComponent<BoxCollider>()->enabled());
}

TEST_F(Melee, PunchOfTheFlightPowerFellsABruteThatIsCountedOnce) {
  DemageEnemy::isPunch = false;
  kits::EnemyAI* brute = Brute({0, 0, 2}, 100);
  // The Ref shows whether the body still exists after the half second, before its components are
  // read.
  Ref<GameObject> body = brute->gameObject();
  auto* punch = Volume<DemageEnemy>("RightHandHit");
  Frames(1);
  punch->gameObject()->SetActive(true);
  Seconds(0.5f);
  ASSERT_TRUE(body);
  EXPECT_LE(brute->currentHealth, 0);
  EXPECT_EQ(body->GetComponent<kits::MinimapMarker>(), nullptr);
  EXPECT_FALSE(body->GetComponent<CapsuleCollider>()->enabled());
  // The kit's death hook counts the brute; the punch does not count it again.
  EXPECT_EQ(level_->Objectives, 4);
}

// Both soldiers stand inside the box when it comes on, 0.2 m apart. The sum of the two flags
// accepts either one as the victim but not both.
TEST_F(Melee, InstantDeathKillsItsFirstVictimOnly) {
  GameObject* blast = world_->CreateTemplate("Blast");
  struct Case {
    const char* volumeTag;
    bool blast;
  } cases[] = {{"Untagged", true}, {"Shuriken", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volumeTag);
    // The kill in the previous pass took the count down to 4, so each case starts again from 5.
    level_->Objectives = 5;
    EnemyScript* first = Soldier({0, 0, 2}, 0);
    EnemyScript* second = Soldier({0, 0, 2.2f}, 0);
    auto* kill = Volume<InstantDeath>("PowerHit");
    kill->gameObject()->SetTag(c.volumeTag);
    kill->deathBlast = blast;
    Frames(1);
    kill->gameObject()->SetActive(true);
    Frames(3);
    const int dead = int(first->isdead) + int(second->isdead);
    EXPECT_EQ(dead, 1);
    EXPECT_FALSE(kill->armed());
    // The soldier's own death counts it: one objective, not two.
    EXPECT_EQ(level_->Objectives, 4);
    EXPECT_EQ(kill->lastBlast() != nullptr, c.blast);
    if (GameObject* b = kill->lastBlast()) {
      EXPECT_EQ(b->transform()->parent(), nullptr);
    }
    // Touching again later kills nobody.
    kill->gameObject()->SetActive(false);
    Frames(2);
    // Switching the volume off and on makes a fresh contact with the survivor. The volume must
    // stay disarmed through that, or the sum would become 2.
    kill->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(int(first->isdead) + int(second->isdead), 1);
    EXPECT_EQ(level_->Objectives, 4);
    // The survivor goes too, otherwise the next case's volume would find three soldiers in its
    // box.
    for (GameObject* go : {first->gameObject(), second->gameObject(), kill->gameObject()})
      world_->Destroy(go);
    Frames(1);
  }
}

TEST_F(Melee, InstantDeathOnABruteLeavesTheCountToTheKit) {
  kits::EnemyAI* brute = Brute({0, 0, 2}, 100);
  auto* kill = Volume<InstantDeath>("PowerHit");
  Frames(1);
  kill->gameObject()->SetActive(true);
  Seconds(0.5f);
  EXPECT_LE(brute->currentHealth, 0);
  EXPECT_EQ(level_->Objectives, 4);
}

TEST_F(Melee, HitVolumesAreOnForSevenTenthsOfASecond) {
  auto* web = hero_->AddComponent<ThrowWeb>();
  GameObject* kick = Volume<DemageEnemy>("KickHit")->gameObject();
  web->leftKick = kick;
  web->EnableCollider("rightHand");  // not wired: nothing happens
  web->EnableCollider("elbow");
  EXPECT_FALSE(kick->activeSelf());
  web->EnableCollider("leftKick");
  EXPECT_TRUE(kick->activeSelf());
  // The checks at 0.65 s and 0.75 s lie on either side of the 0.7 s window.
  Seconds(0.65f);
  EXPECT_TRUE(kick->activeSelf());
  Seconds(0.1f);
  EXPECT_FALSE(kick->activeSelf());
}

}  // namespace
}  // namespace sw::game::testing
