// Patrol routes: which point a mover heads for first, how movers walk loops and ping-pong
// routes, and the level-building operations.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/DebugDraw.h"
#include "game/WorldFixture.h"
#include "game/enemies/FollowTargetPatrol.h"
#include "game/enemies/PatrolMoveController.h"
#include "game/enemies/PatrolPoint.h"
#include "game/enemies/PatrolRoute.h"

namespace sw::game {
namespace {

// Builds routes and movers in a world stepped at 60 frames a second. Points are children of their
// route and movers are separate objects, so a test with several cases destroys both.
class PatrolTest : public testing::WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  PatrolTest() : WorldFixture(kFrame) {}

  void TearDown() override {
    // Drawn primitives collect in one static list that outlives the world; left in place, they
    // would be counted by the next test.
    DebugDraw::Clear();
    WorldFixture::TearDown();
  }

  PatrolRoute* Route(std::vector<Vector3> points, bool pingPong = false) {
    GameObject* go = world_->CreateObject("Route");
    auto* route = go->AddComponent<PatrolRoute>();
    route->pingPong = pingPong;
    for (const Vector3& p : points) {
      GameObject* pt = world_->CreateObject("Point", go->transform());
      pt->transform()->SetPosition(p);
      route->patrolPoints.emplace_back(pt->AddComponent<PatrolPoint>());
    }
    return route;
  }

  // A mover that turns briskly, so that it reaches points instead of circling them.
  PatrolMoveController* Mover(PatrolRoute* route, Vector3 at, Transform* parent = nullptr) {
    GameObject* go = world_->CreateObject("Mover", parent);
    go->transform()->SetPosition(at);
    // Inactive while it is set up: activation registers the mover with its route and picks its
    // first point, and both need patrolRoute to be set. Callers read the results right after this,
    // with no step in between.
    go->SetActive(false);
    auto* m = go->AddComponent<PatrolMoveController>();
    m->patrolRoute = route;
    m->angularSpeed = 12;
    m->patrolPointRadius = 1;
    go->SetActive(true);
    return m;
  }

  // The points a mover heads for, with the direction it walks the list in, at each change
  // over the given seconds (up to `keep` of them).
  struct Heading {
    std::vector<int> points, directions;
  };
  // Steps the world and notes the pair whenever next() changes; the heading chosen at activation
  // is the first entry. It stops as soon as keep entries are there, so the seconds are only an
  // upper limit: 30 allow about 1800 steps.
  Heading Heads(PatrolMoveController* m, float seconds, size_t keep) {
    Heading h{{m->next()}, {m->direction()}};
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && h.points.size() < keep; ++i) {
      world_->Step(kFrame);
      if (m->next() != h.points.back()) {
        h.points.push_back(m->next());
        h.directions.push_back(m->direction());
      }
    }
    return h;
  }
};

// The closest point is kept unless the mover is past it, which means that the way from the mover
// to the point and the segment from there to the following point are more than 120 degrees apart.
// From (20, 0, 3) point 1 lies along (0, 0, -3) and its segment along (0, 0, 20): 180 degrees, so
// point 2. From (17, 0, 0) the angle is 90, so point 1 stays. The last point of a ping-pong route
// has no following segment to compare with.
TEST_F(PatrolTest, ClosestPointHeadsOnWhenPastIt) {
  const std::vector<Vector3> square = {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    bool pingPong;
    Vector3 from;
    int expected;
  } cases[] = {
      {"empty route", {}, false, {5, 0, 5}, 0},
      {"short of point 1: point 1", square, false, {17, 0, 0}, 1},
      {"beside point 1, not past: point 1", square, false, {23, 0, 0}, 1},
      {"past point 1 toward point 2: point 2", square, false, {20, 0, 3}, 2},
      {"past the last point of a loop: point 0", square, false, {0, 0, 17}, 0},
      {"past the last point of a ping-pong route: the last", square, true, {0, 0, 17}, 3},
      {"on a point: that point", square, false, {20, 0, 0}, 1},
      {"equally close to 0 and 1: the first", square, false, {10, 0, -30}, 0},
      // Segment (10, 10, 0) from point 0; the mover at (2, 0, -2) sees point 0 along
      // (-2, 0, 2): exactly 120 deg apart, which is not past.
      {"exactly 120 deg: stays", {{0, 0, 0}, {10, 10, 0}}, false, {2, 0, -2}, 0},
      {"just under 120 deg: stays", {{0, 0, 0}, {10, 10, 0}}, false, {2, 0, -2.05f}, 0},
      {"just over 120 deg: heads on", {{0, 0, 0}, {10, 10, 0}}, false, {2.05f, 0, -2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatrolRoute* route = Route(c.points, c.pingPong);
    EXPECT_EQ(route->GetClosestPatrolPoint(c.from), c.expected);
  }
}

TEST_F(PatrolTest, ClosestPointReadsWherePointsAreNow) {
  PatrolRoute* route = Route({{0, 0, 0}, {20, 0, 0}, {40, 0, 0}});
  // From (1, 0, 52) the moved point is about 2.2 units away. Its old place at (40, 0, 0) would be
  // 65 away, farther than point 0 at 52, and the answer would be 0.
  route->patrolPoints[2]->transform()->SetPosition({0, 0, 50});
  EXPECT_EQ(route->GetClosestPatrolPoint({1, 0, 52}), 2);
  EXPECT_EQ(route->patrolPoints[2]->position, Vector3(0, 0, 50));
}

TEST_F(PatrolTest, MoversWalkLoopsAndPingPongRoutes) {
  // The direction belongs to the leg that is just beginning, so it flips together with the choice
  // of the next point. On two points: to 1 with 1, back to 0 with -1, to 1 with 1 again.
  struct Case {
    const char* what;
    std::vector<Vector3> points;
    bool pingPong;
    std::vector<int> heads, directions;
  } cases[] = {
      {"loop",
       {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}},
       false,
       {0, 1, 2, 0, 1, 2, 0},
       {1, 1, 1, 1, 1, 1, 1}},
      {"two-point ping-pong alternates",
       {{0, 0, 0}, {0, 0, 20}},
       true,
       {0, 1, 0, 1, 0, 1},
       {1, 1, -1, 1, -1, 1}},
      {"ping-pong turns at both ends",
       {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}},
       true,
       {0, 1, 2, 1, 0, 1, 2},
       {1, 1, 1, -1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatrolRoute* route = Route(c.points, c.pingPong);
    PatrolMoveController* m = Mover(route, {-3, 0, -3});
    const Heading h = Heads(m, 30, c.heads.size());
    EXPECT_EQ(h.points, c.heads);
    EXPECT_EQ(h.directions, c.directions);
    world_->Destroy(route->gameObject());
    world_->Destroy(m->gameObject());
    world_->Step(kFrame);
  }
}

TEST_F(PatrolTest, OnePointPingPongCirclesItsPoint) {
  // Such a route has no way back; the mover treats its one point as both ends.
  PatrolRoute* route = Route({{0, 0, 10}}, true);
  PatrolMoveController* m = Mover(route, {0, 0, 0});
  for (int i = 0; i < 600; ++i) {
    world_->Step(kFrame);
    ASSERT_EQ(m->next(), 0);
    // The mover starts 10 units away, so 12 leaves room for a wide turn but none for driving off.
    ASSERT_LT(Distance(m->transform()->position(), {0, 0, 10}), 12.0f);
  }
}

TEST_F(PatrolTest, EmptiedRouteStopsItsMovers) {
  PatrolRoute* route = Route({{0, 0, 0}, {0, 0, 30}, {30, 0, 30}});
  PatrolMoveController* m = Mover(route, {0, 0, -5});
  world_->Step(kFrame);
  const Vector3 before = m->transform()->position();
  world_->Step(kFrame);
  EXPECT_GT(Distance(m->transform()->position(), before), 0.1f);
  route->patrolPoints.clear();
  const Vector3 stopped = m->transform()->position();
  for (int i = 0; i < 60; ++i) world_->Step(kFrame);
  EXPECT_EQ(m->transform()->position(), stopped);

  // Points taken off while a mover heads for a later one: it picks the route up again.
  PatrolRoute* shrinking = Route({{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
  PatrolMoveController* late = Mover(shrinking, {21, 0, 18});
  ASSERT_EQ(late->next(), 2);
  // Index 2 is now beyond the two points left. The mover starts over at point 0, though point 1 is
  // nearer: about 21 units against 28.
  shrinking->RemovePatrolPointAt(2);
  world_->Step(kFrame);
  EXPECT_EQ(late->next(), 0);
}

TEST_F(PatrolTest, MoversRegisterTheirVehicle) {
  PatrolRoute* route = Route({{0, 0, 0}, {0, 0, 20}});
  GameObject* boat = world_->CreateObject("Boat");
  // A mover with a parent registers the parent, its vehicle; one without registers its own object.
  PatrolMoveController* hull = Mover(route, {0, 0, 0}, boat->transform());
  PatrolMoveController* alone = Mover(route, {0, 0, 0});
  ASSERT_EQ(route->patrollers().size(), 2u);
  EXPECT_EQ(route->patrollers()[0].get(), boat);
  EXPECT_EQ(route->patrollers()[1].get(), alone->gameObject());
  // Switching a mover off and on again does not register it twice.
  hull->SetEnabled(false);
  hull->SetEnabled(true);
  EXPECT_EQ(route->patrollers().size(), 2u);

  // An explicit Register does add a second entry: boat, alone, boat. UnRegister takes off one
  // entry a call and returns false once none is left.
  route->Register(boat);
  EXPECT_TRUE(route->UnRegister(boat));
  EXPECT_TRUE(route->UnRegister(boat));
  EXPECT_FALSE(route->UnRegister(boat));
  EXPECT_EQ(route->patrollers().size(), 1u);
}

TEST_F(PatrolTest, InsertingPointsPlacesThemBetweenOrBeyond) {
  // An inside index puts the point halfway between its neighbours: 1 gives (5, 0, 0). In a loop
  // the index after the last lies halfway between last and first, (5, 0, 5), and goes to the front
  // of the list, though its name keeps the index asked for. A ping-pong route is carried on past
  // its end by the length of the end segment: (10, 0, 10) + (0, 0, 10) = (10, 0, 20).
  struct Case {
    const char* what;
    bool pingPong;
    int index;
    int at;  // where it lands in the list
    Vector3 position;
  } cases[] = {
      {"loop, inside", false, 1, 1, {5, 0, 0}},
      {"loop, at the end: between last and first, put first", false, 3, 0, {5, 0, 5}},
      {"ping-pong, inside", true, 2, 2, {10, 0, 5}},
      {"ping-pong, before the start", true, 0, 0, {-10, 0, 0}},
      {"ping-pong, after the end", true, 3, 3, {10, 0, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PatrolRoute* route = Route({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, c.pingPong);
    GameObject* made = route->InsertPatrolPointAt(c.index);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "PatrolPoint" + std::to_string(c.index));
    EXPECT_EQ(made->transform()->parent(), route->transform());
    EXPECT_EQ(made->transform()->position(), c.position);
    ASSERT_EQ(route->patrolPoints.size(), 4u);
    EXPECT_EQ(route->GetIndexOfPatrolPoint(made->GetComponent<PatrolPoint>()), c.at);
  }

  // With no neighbours to go by, the new point takes the route's own position.
  PatrolRoute* empty = Route({});
  empty->transform()->SetPosition({3, 4, 5});
  GameObject* first = empty->InsertPatrolPointAt(0);
  EXPECT_EQ(first->transform()->position(), Vector3(3, 4, 5));
  EXPECT_EQ(empty->InsertPatrolPointAt(-1), nullptr);
  EXPECT_EQ(empty->GetIndexOfPatrolPoint(nullptr), -1);

  Ref<GameObject> gone = first;
  empty->RemovePatrolPointAt(0);
  EXPECT_TRUE(empty->patrolPoints.empty());
  EXPECT_EQ(gone, nullptr) << "removed at once, not at the end of the frame";
}

TEST_F(PatrolTest, RouteDrawingLeavesOutThePingPongReturn) {
  auto count = [](DebugDraw::Kind kind) {
    int n = 0;
    for (const auto& p : DebugDraw::primitives()) n += p.kind == kind;
    return n;
  };
  // Two spheres go with each line. Three points give three lines and 6 spheres in a loop; without
  // the return from last to first, two lines and 4 spheres remain.
  struct Case {
    bool pingPong, draw;
    int lines, spheres;
  } cases[] = {{false, true, 3, 6}, {true, true, 2, 4}, {false, false, 0, 0}};
  for (const Case& c : cases) {
    DebugDraw::Clear();
    PatrolRoute* route = Route({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, c.pingPong);
    route->drawGizmos = c.draw;
    route->OnDrawGizmos();
    EXPECT_EQ(count(DebugDraw::Kind::Line), c.lines);
    EXPECT_EQ(count(DebugDraw::Kind::Sphere), c.spheres);
  }
}

TEST_F(PatrolTest, FollowTargetPatrolRidesOnThePlayerAndSpins) {
  GameObject* player = world_->CreateObject("Player");
  player->transform()->SetPosition({4, 5, 6});
  GameObject* marker = world_->CreateObject("Marker");
  auto* f = marker->AddComponent<FollowTargetPatrol>();
  // 60 steps make one second, so 90 degrees a second turns it by 90. Nothing here ties the marker
  // to the player; the component finds its target itself.
  f->rotateSpeed = 90;
  for (int i = 0; i < 60; ++i) world_->Step(kFrame);
  EXPECT_EQ(marker->transform()->position(), Vector3(4, 5, 6));
  EXPECT_NEAR(marker->transform()->eulerAngles().y, 90, 0.1f);
}

}  // namespace
}  // namespace sw::game
