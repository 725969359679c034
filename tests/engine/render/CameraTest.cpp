/*
 * Checks that a camera's projections between world and screen agree with each other and with its
 * transform, viewport and field of view, and that Camera::main() picks the expected camera. Each
 * projection case sets the screen size and then builds a camera in the fixture's world, since
 * pixel results depend on both. Test points are given in camera space, so the expected depth is
 * known without repeating the projection's arithmetic. The screen size is set through a static
 * call, so the fixture puts it back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"

namespace sw {
namespace {

struct ProjectionCase {
  int width, height;
  ViewportRect rect;
  float fov;
  Vector3 cameraPos, cameraEuler;
};

class CameraProjection : public ::testing::TestWithParam<ProjectionCase> {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    world.MakeCurrent();
  }
  void TearDown() override { Screen::SetSize(1280, 720); }
  World world;
};

TEST_P(CameraProjection, ScreenPointAndRayRoundTrip) {
  const ProjectionCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  GameObject* go = world.CreateObject("Cam");
  Camera* cam = go->AddComponent<Camera>();
  cam->rect = c.rect;
  cam->fieldOfView = c.fov;
  go->transform()->SetPosition(c.cameraPos);
  go->transform()->SetEulerAngles(c.cameraEuler);

  const Transform* t = go->transform();
  const Vector3 localPoints[] = {{0, 0, 10}, {3, 1, 7}, {-4, -2, 20}, {0.5f, 2, 1}, {-30, 15, 90}};
  for (const Vector3& lp : localPoints) {
    const Vector3 p = t->TransformPoint(lp);
    const Vector3 s = cam->WorldToScreenPoint(p);
    // Screen z is the depth along the view axis, not the distance to the point: {3, 1, 7} must
    // give 7, not its length of about 7.68.
    EXPECT_NEAR(s.z, lp.z, 1e-3f);
    const Ray ray = cam->ScreenPointToRay(Vector2(s));
    const Vector3 toP = p - ray.origin;
    const float along = glm::dot(toP, ray.direction);
    EXPECT_GT(along, 0);
    // Taking away the part of toP along the ray leaves the point's offset from the ray. This needs
    // a direction of unit length. A ray pointing the opposite way would pass here too, which is
    // why along is checked first.
    EXPECT_NEAR(glm::length(toP - ray.direction * along), 0, 1e-3f * glm::length(toP)) << lp.x;
    const Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f * glm::length(lp));
  }

  // Orientation: the view axis lands at the viewport centre, camera-right on the right,
  // camera-up at the top (pixels from the bottom-left).
  const PixelRect pr = cam->pixelRect();
  const Vector3 centre = cam->WorldToScreenPoint(t->TransformPoint({0, 0, 5}));
  EXPECT_NEAR(centre.x, pr.x + pr.width * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.y, pr.y + pr.height * 0.5f, 1e-2f);
  EXPECT_GT(cam->WorldToScreenPoint(t->TransformPoint({1, 0, 5})).x, centre.x);
  EXPECT_GT(cam->WorldToScreenPoint(t->TransformPoint({0, 1, 5})).y, centre.y);
  // The top edge of the view is half the field of view up.
  const float halfFov = glm::radians(c.fov * 0.5f);
  // With a field of view of 60 this is tan(30 degrees) * 5, about 2.89 units up at depth 5. The
  // width plays no part, so the field of view is the vertical one.
  const Vector3 top = cam->WorldToScreenPoint(t->TransformPoint({0, std::tan(halfFov) * 5, 5}));
  EXPECT_NEAR(top.y, pr.y + pr.height, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Viewports, CameraProjection,
    ::testing::Values(ProjectionCase{1280, 720, {}, 60, {0, 0, 0}, {0, 0, 0}},
                      ProjectionCase{800, 480, {}, 60, {10, 5, -3}, {20, 135, 0}},
                      ProjectionCase{480, 800, {}, 75, {0, 100, 0}, {89, 0, 0}},
                      ProjectionCase{1280, 720, {0.5f, 0, 0.5f, 1}, 60, {1, 2, 3}, {-10, 300, 15}},
                      ProjectionCase{
                          1920, 1080, {0.1f, 0.6f, 0.3f, 0.3f}, 40, {0, 0, 0}, {0, 90, 0}}));

TEST(CameraMain, PrefersTheCameraTaggedMainCamera) {
  RegisterRenderTypes();
  World world;
  world.MakeCurrent();
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* first = world.CreateObject("First")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  GameObject* tagged = world.CreateObject("Main Camera");
  tagged->SetTag("MainCamera");
  Camera* main = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), main);
  // Disabling takes effect without a world step, and the choice falls back to the untagged camera.
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), first);
}

}  // namespace
}  // namespace sw
