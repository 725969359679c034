// A patrol vehicle's hit points, its death and its sinking.
#include "HostilesFixture.h"
#include "engine/physics/Collision.h"
#include "game/enemies/PatrolMoveController.h"
#include "game/enemies/PatrolPoint.h"
#include "game/enemies/PatrolRoute.h"
#include "game/hostiles/ManageHealth.h"
#include "game/hostiles/ShootBullet.h"

namespace sw::game::testing {
namespace {

class ManageHealthTest : public HostilesFixture {
 protected:
  // A boat on a route, with a gunner on its deck and two explosion points.
  ManageHealth* Boat(float health) {
    // The route and its points are objects of their own, apart from the boat, so the boat's death
    // and sinking leave them in place.
    GameObject* routeGo = Object("Route", {0, 0, 0});
    auto* route = routeGo->AddComponent<PatrolRoute>();
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 100}}) {
      GameObject* pt = Object("Point", p);
      route->patrolPoints.emplace_back(pt->AddComponent<PatrolPoint>());
    }
    boat_ = Object("PatrolBoat", {0, 0, 10});
    // The boat stays inactive until route, gunner, hit points and explosion points are filled in,
    // so that no component starts on a half-built boat.
    boat_->SetActive(false);
    boat_->AddComponent<PatrolMoveController>()->patrolRoute = route;
    GameObject* deck = world_->CreateObject("Deck", boat_->transform());
    deck->AddComponent<ShootBullet>()->bullet = round_;
    auto* h = boat_->AddComponent<ManageHealth>();
    h->health = health;
    h->explosionEffect = world_->CreateTemplate("fire");
    for (Vector3 p : {Vector3{1, 1, 0}, Vector3{-1, 1, 0}}) {
      GameObject* at = world_->CreateObject("Explosion", boat_->transform());
      at->transform()->SetLocalPosition(p);
      h->explosionPos.emplace_back(at->transform());
    }
    boat_->SetActive(true);
    return h;
  }

  // Calls the collision handler directly, with no physics step: the collision carries just the
  // round's object and transform. The round is removed at once, so it cannot touch anything in
  // later frames.
  void Hit(ManageHealth* h, const char* name, const char* tag) {
    GameObject* round = world_->CreateObject(name);
    round->SetTag(tag);
    Collision c;
    c.gameObject = round;
    c.transform = round->transform();
    h->OnCollisionEnter(c);
    world_->DestroyImmediate(round);
  }

  // Counts direct children of the boat, so a fire hung below an explosion point or the deck would
  // be missed.
  int Fires() const {
    int n = 0;
    for (Transform* child : boat_->transform()->children())
      n += child->gameObject()->name() == "fire(Clone)";
    return n;
  }

  GameObject* boat_ = nullptr;
};

// Name and tag must both match: tagged "Bullet", a minirocket clone costs 25 and a normal one 10,
// while the lower-case tag or a name without "(Clone)" costs nothing.
TEST_F(ManageHealthTest, KnownRoundsTakeTheirShare) {
  struct Case {
    const char* name;
    const char* tag;
    float left;
  } cases[] = {
      {"bullet_minirocket(Clone)", "Bullet", 75}, {"bullet_normal(Clone)", "Bullet", 90},
      {"bullet_enemy(Clone)", "Bullet", 100},     {"bullet_normal(Clone)", "bullet", 100},
      {"bullet_normal", "Bullet", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " tagged " + c.tag);
    NewWorld();
    ManageHealth* h = Boat(100);
    Hit(h, c.name, c.tag);
    EXPECT_EQ(h->health, c.left);
    EXPECT_FALSE(h->dead());
  }
  // Blasts and bullets the jet lands arrive as "SetDamage".
  ManageHealth* h = Boat(100);
  // The message goes to boat_, which Boat() has just pointed at the newest boat; the last case's
  // boat is still in this world.
  boat_->SendMessage("SetDamage", 30);
  EXPECT_EQ(h->health, 70);
}

TEST_F(ManageHealthTest, DeathStopsTheBoatAndEveryHitAfterBurnsAgain) {
  ManageHealth* h = Boat(20);
  Frames(10);
  // 20 - 10 leaves 10, still alive; the second hit brings it to 0.
  Hit(h, "bullet_normal(Clone)", "Bullet");
  EXPECT_FALSE(h->dead());
  Hit(h, "bullet_normal(Clone)", "Bullet");  // exactly 0 is dead
  ASSERT_TRUE(h->dead());
  // Death shows at once in dead(), but the removed components and the new fires are looked for
  // after a frame has passed.
  Frames(1);
  EXPECT_EQ(boat_->GetComponent<PatrolMoveController>(), nullptr);
  EXPECT_EQ(boat_->GetComponentInChildren<ShootBullet>(), nullptr);
  EXPECT_EQ(Fires(), 2);
  // The fires ride along and burn out after 3 s; a hit that does no damage still starts anew.
  Hit(h, "bullet_enemy(Clone)", "Bullet");
  Frames(1);
  // Two fires from the death and two from the late hit, one for each explosion point.
  EXPECT_EQ(Fires(), 4);
  // Long enough for both pairs to burn out, yet the boat has sunk less than 5 m, so boat_ can
  // still be read.
  Seconds(3.1f);
  EXPECT_EQ(Fires(), 0);
}

TEST_F(ManageHealthTest, SinksAtOneAndAHalfMetresASecondAndGoesBelowMinusTen) {
  ManageHealth* h = Boat(5);
  boat_->transform()->SetPosition({0, 0, 10});
  // 25 points against 5: overshooting zero kills as well. No frame has run yet, so the boat has
  // not left z = 10.
  Hit(h, "bullet_minirocket(Clone)", "Bullet");
  // The Ref turns null when the boat is destroyed, which the raw pointer boat_ cannot show.
  Ref<GameObject> boat = boat_;
  Seconds(4);
  EXPECT_NEAR(boat_->transform()->position().y, -6, 0.05f);
  EXPECT_NEAR(boat_->transform()->position().z, 10, 1e-3f) << "no longer patrolling";
  Seconds(2.6f);  // y = -9.9
  EXPECT_NE(boat, nullptr);
  // 6.7 s at 1.5 m/s is 10.05 m, just past the limit.
  Seconds(0.1f);
  EXPECT_EQ(boat, nullptr);
}

}  // namespace
}  // namespace sw::game::testing
