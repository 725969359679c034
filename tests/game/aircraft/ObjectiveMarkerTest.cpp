// The arrow to the nearest objective still standing: hidden while it is in view, at the edge of
// its box pointing the way when it is off to a side or behind, with the distance it reads.
#include <gtest/gtest.h>

#include <cmath>

#include "JetFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/aircraft/ObjectiveMarker.h"
#include "game/enemies/EnemyScript.h"

namespace sw::game::testing {

namespace {

using ObjectiveMarkerTest = JetFixture;

TEST_F(ObjectiveMarkerTest, PointsTheWayToTheNearestObjectiveOffScreen) {
  // A still camera at the jet, looking along +z.
  follow_->SetEnabled(false);
  follow_->gameObject()->AddComponent<Camera>();
  follow_->transform()->SetPositionAndRotation({0, 100, 0}, Quaternion(1, 0, 0, 0));
  GameObject* group = world_->CreateObject("Objectives");
  auto* marker = world_->Find("Player")->AddComponent<ObjectiveMarker>();
  marker->Objectives = group;
  auto objective = [&](Vector3 at) {
    GameObject* o = world_->CreateObject("Gunner", group->transform());
    o->transform()->SetPosition(at);
    return o->AddComponent<EnemyScript>();
  };
  const float w = float(Screen::width()), h = float(Screen::height());
  struct Case {
    const char* name;
    Vector3 at;
    bool shown;
    float angle;  // [deg] clockwise from up
  } cases[] = {{"ahead", {0, 100, 300}, false, 0},
               {"to the right", {300, 100, 20}, true, 90},
               {"to the left", {-300, 100, 20}, true, -90},
               {"behind", {0, 100, -300}, true, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnemyScript* e = objective(c.at);
    Frames(2);
    EXPECT_EQ(marker->shown(), c.shown);
    if (c.shown) {
      EXPECT_NEAR(std::fabs(std::remainder(marker->angle() - c.angle, 360.0f)), 0, 12);
      EXPECT_NEAR(marker->distance(), Distance(c.at, Vector3(0, 100, 0)), 0.5f);
      const Vector2 p = marker->position();
      EXPECT_GE(p.x, w * marker->Side - 0.5f);
      EXPECT_LE(p.x, w * (1 - marker->Side) + 0.5f);
      EXPECT_LE(p.y, h * marker->Floor + 0.5f) << "clear of the sticks and the fire buttons";
    }
    e->isdead = true;  // down: no longer pointed at
  }
  // The nearest one standing: a far one to the right beats none, a near dead one counts not.
  Frames(1);
  EXPECT_FALSE(marker->shown()) << "every objective is down";
  objective({0, 100, -50})->isdead = true;
  objective({800, 100, 0});
  Frames(2);
  EXPECT_TRUE(marker->shown());
  EXPECT_NEAR(marker->distance(), 800, 0.5f);
}

}  // namespace

}  // namespace sw::game::testing
