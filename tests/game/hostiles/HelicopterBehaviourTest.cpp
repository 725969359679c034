/*
 * Flies a patrolling helicopter against a route and a player at set distances, stepping frames and
 * checking where it goes and which of its two flight behaviours is enabled. The patrol runs while
 * the attack flight is off; once the player is near enough, the patrol enables the attack flight
 * and disables itself. Each test places the player before stepping, because that distance decides
 * whether the helicopter holds, patrols or hands over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeliFixture.h"
#include "game/enemies/PatrolPoint.h"
#include "game/enemies/PatrolRoute.h"
#include "game/hostiles/HelicopterBehaviour.h"

namespace sw::game::testing {

namespace {

class PatrolHeliTest : public HeliFixture {
 protected:
  // Points are given in world space and keep their order, so an index into the list is what next()
  // reports. An empty list gives a route without points.
  PatrolRoute* Route(std::vector<Vector3> points, bool pingPong = false) {
    GameObject* r = world_->CreateObject("Route");
    auto* route = r->AddComponent<PatrolRoute>();
    route->pingPong = pingPong;
    for (const Vector3& at : points) {
      GameObject* p = world_->CreateObject("PatrolPoint", r->transform());
      p->transform()->SetPosition(at);
      route->patrolPoints.push_back(p->AddComponent<PatrolPoint>());
    }
    return route;
  }
  // An attack helicopter as the patrol template has it: the attack flight off, the patrol on.
  HelicopterBehaviour* PatrolHeli(Vector3 at, PatrolRoute* route) {
    HelicopterBehaviourF* f = Heli(at);
    // Turned off before any frame runs, so movement seen in a test comes from the patrol until the
    // hand-over enables this again.
    f->SetEnabled(false);
    auto* p = f->gameObject()->AddComponent<HelicopterBehaviour>();
    p->patrolRoute = route;
    return p;
  }
};

TEST_F(PatrolHeliTest, HoldsBeyond600PatrolsDownTo300AndHandsOverBelow) {
  struct Case {
    float distance;
    bool moves, attacks;
  } cases[] = {
      {600.5f, false, false},
      {600, true, false},
      {300, true, false},
      {299.9f, true, true},  // the hand-over frame still patrols
  };
  PatrolRoute* route = Route({{-100, 50, 0}, {100, 50, 0}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // A new helicopter for each case, since the hand-over is one-way and would carry into the next
    // distance.
    HelicopterBehaviour* p = PatrolHeli({0, 50, 0}, route);
    player_->transform()->SetPosition({0, 50, c.distance});
    Frames(1);
    EXPECT_EQ(p->transform()->position() != Vector3(0, 50, 0), c.moves);
    EXPECT_EQ(p->enabled(), !c.attacks);
    EXPECT_EQ(p->GetComponent<HelicopterBehaviourF>()->enabled(), c.attacks);
    world_->DestroyImmediate(p->gameObject());
  }
}

TEST_F(PatrolHeliTest, AfterTheHandOverTheAttackFlightHuntsAndTheRouteIsLeft) {
  PatrolRoute* route = Route({{-100, 50, 0}, {100, 50, 0}});
  HelicopterBehaviour* p = PatrolHeli({0, 50, 0}, route);
  // 250 m ahead and 30 m below is about 252 m away, inside the 300 m hand-over range.
  player_->transform()->SetPosition({0, 20, 250});
  Frames(2);
  player_->transform()->SetPosition({0, 20, 900});  // out of range again: no way back
  Frames(60);
  EXPECT_FALSE(p->enabled());
  EXPECT_TRUE(Shootable(*p->GetComponent<HelicopterBehaviourF>()));
  // Both route points lie at z = 0, so gaining z means leaving the route.
  EXPECT_GT(p->transform()->position().z, 5) << "flies at the player, not along the route";
}

TEST_F(PatrolHeliTest, AReachedPointIsInsideTheRadiusNotOnIt) {
  for (float gap : {0.49f, 0.5f}) {
    SCOPED_TRACE(gap);
    PatrolRoute* route = Route({{0, 50, gap}, {0, 50, 100}, {100, 50, 100}});
    HelicopterBehaviour* p = PatrolHeli({0, 50, 0}, route);
    // 400 m lies between the two limits, so the patrol is active and checks its point.
    player_->transform()->SetPosition({0, 50, 400});
    p->moveSpeed = 0;  // stays where it is, so the gap is measured as set
    Frames(1);
    EXPECT_EQ(p->next(), gap < 0.5f ? 1 : 0);
    world_->DestroyImmediate(p->gameObject());
  }
}

TEST_F(PatrolHeliTest, FliesLoopsAndPingPongsClimbingWithThePoints) {
  const std::vector<Vector3> points{{0, 50, 60}, {60, 80, 60}, {60, 50, 0}};
  for (bool pingPong : {false, true}) {
    SCOPED_TRACE(pingPong);
    PatrolRoute* route = Route(points, pingPong);
    HelicopterBehaviour* p = PatrolHeli({0, 50, 0}, route);
    p->patrolPointRadius = 3;
    p->angularSpeed = 4;
    // The whole route stays between 300 and 600 m from here: the high point is about 445 m away,
    // so no hand-over cuts the lap short.
    player_->transform()->SetPosition({0, 50, 500});
    std::vector<int> order{p->next()};
    float highest = 0;
    for (int i = 0; i < 60 * 120 && order.size() < 7; ++i) {
      Frames(1);
      // Only changes are noted, so the list holds the order of targets, not one entry per frame.
      if (p->next() != order.back()) order.push_back(p->next());
      highest = std::max(highest, p->transform()->position().y);
    }
    const std::vector<int> loop{0, 1, 2, 0, 1, 2, 0}, back{0, 1, 2, 1, 0, 1, 2};
    EXPECT_EQ(order, pingPong ? back : loop);
    // With a radius of 3 m, the point at height 80 can count as reached from just above 77.
    EXPECT_GT(highest, 77) << "climbs to the high point";
    EXPECT_EQ(route->patrollers().size(), 1u);
    world_->DestroyImmediate(p->gameObject());
  }
}

TEST_F(PatrolHeliTest, StaysStillWithAnEmptyRouteOrNoneOrNoPlayer) {
  player_->transform()->SetPosition({0, 50, 400});
  HelicopterBehaviour* empty = PatrolHeli({0, 50, 0}, Route({}));
  HelicopterBehaviour* none = PatrolHeli({50, 50, 0}, nullptr);
  Frames(30);
  EXPECT_EQ(empty->transform()->position(), Vector3(0, 50, 0));
  EXPECT_EQ(none->transform()->position(), Vector3(50, 50, 0));

  // Removed before the next helicopter exists, so that one has a usable route but never a player.
  world_->DestroyImmediate(player_.get());
  HelicopterBehaviour* alone = PatrolHeli({100, 50, 0}, Route({{100, 50, 50}}));
  Frames(30);
  EXPECT_EQ(alone->transform()->position(), Vector3(100, 50, 0));
}

}  // namespace
}  // namespace sw::game::testing
