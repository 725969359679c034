#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"
#include "kits/minimap/MinimapTypes.h"

namespace sw::kits {
namespace {

class MinimapKit : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMinimapTypes();
    world_.MakeCurrent();
  }
  World world_;
};

TEST_F(MinimapKit, MapPointsFollowTheTargetAndItsHeading) {
  GameObject* hero = world_.CreateObject("Hero");
  hero->transform()->SetPosition({10, 0, 10});
  auto* map = world_.CreateObject("Map")->AddComponent<Minimap>();
  map->range = 20;
  map->SetTarget(hero->transform());
  struct Case {
    float yaw;
    Vector3 world;
    Vector2 expected;
    bool inside;
  } cases[] = {
      {0, {10, 0, 20}, {0, 0.5f}, true},   // ahead
      {0, {20, 0, 10}, {0.5f, 0}, true},   // to the right
      {90, {20, 0, 10}, {0, 0.5f}, true},  // turned right: +x is now ahead
      {90, {10, 0, 0}, {0.5f, 0}, true},   // and -z on the right
      {0, {10, 0, 70}, {0, 1}, false},     // beyond range: on the rim
  };
  for (const Case& c : cases) {
    hero->transform()->SetEulerAngles({0, c.yaw, 0});
    Vector2 at;
    EXPECT_EQ(map->MapPoint(c.world, at), c.inside);
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.yaw;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.yaw;
  }
}

// With a view the map turns with the camera, not the hero: what is straight ahead on screen is
// straight up the map whichever way the hero faces, and the hero's heading dot shows his turn.
TEST_F(MinimapKit, MapTurnsWithTheView) {
  GameObject* hero = world_.CreateObject("Hero");
  hero->transform()->SetPosition({10, 0, 10});
  GameObject* camera = world_.CreateObject("Camera");
  auto* map = world_.CreateObject("Map")->AddComponent<Minimap>();
  map->range = 20;
  map->SetTarget(hero->transform());
  map->view = camera->transform();
  struct Case {
    float heroYaw, cameraYaw, cameraPitch;
    Vector3 world;
    Vector2 expected;
    float heading;  // [deg] of the hero on the map
  } cases[] = {
      {0, 0, 20, {10, 0, 20}, {0, 0.5f}, 0},     // both face +z, camera tilted down
      {90, 0, 20, {10, 0, 20}, {0, 0.5f}, 90},   // hero turned right: the map stays
      {0, 90, 20, {20, 0, 10}, {0, 0.5f}, -90},  // camera turned right: +x is up
      {0, 90, 90, {20, 0, 10}, {0, 0.5f}, -90},  // looking straight down, turned right
      {180, 180, 0, {10, 0, 0}, {0, 0.5f}, 0},   // both turned round
  };
  for (const Case& c : cases) {
    hero->transform()->SetEulerAngles({0, c.heroYaw, 0});
    camera->transform()->SetEulerAngles({c.cameraPitch, c.cameraYaw, 0});
    Vector2 at;
    EXPECT_TRUE(map->MapPoint(c.world, at));
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.heroYaw << " " << c.cameraYaw;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.heroYaw << " " << c.cameraYaw;
    const float heading = std::remainder(map->TargetHeading() * kRad2Deg, 360.0f);
    EXPECT_NEAR(heading, c.heading, 1e-3f) << c.heroYaw << " " << c.cameraYaw;
  }
}

TEST_F(MinimapKit, RemovedMarkersLeaveAtOnce) {
  GameObject* enemy = world_.CreateObject("Enemy");
  auto* marker = enemy->AddComponent<MinimapMarker>();
  GameObject* other = world_.CreateObject("Other");
  other->AddComponent<MinimapMarker>();
  auto listed = [](const MinimapMarker* m) {
    for (const MinimapMarker* a : MinimapMarker::active())
      if (a == m) return true;
    return false;
  };
  EXPECT_TRUE(listed(marker));
  enemy->SetActive(false);
  EXPECT_FALSE(listed(marker));
  enemy->SetActive(true);
  EXPECT_TRUE(listed(marker));
  marker->RemoveMarker();
  EXPECT_FALSE(listed(marker));  // before the end of the frame
  Ref<MinimapMarker> ref(marker);
  world_.Step(1.0f / 60);
  EXPECT_FALSE(ref);
  EXPECT_EQ(MinimapMarker::active().size(), 1u);
}

}  // namespace
}  // namespace sw::kits
