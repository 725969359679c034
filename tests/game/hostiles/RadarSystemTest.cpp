/*
 * Checks the radar's arithmetic on a jet at a chosen screen size: where its square lands, how
 * large it is, and which world positions get a blip. Make() sets the screen and the radar's fields
 * and then steps the world once, because size and corner are worked out when the component starts.
 * After that the tests call the placement methods directly and compare pixels. Tests that build
 * several radars on the one jet destroy each before making the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/GameTypes.h"
#include "game/hostiles/RadarSystem.h"

namespace sw::game {
namespace {

// Blip picture 16 x 16 px ("radar_blip").
class Radar : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    world.MakeCurrent();
    jet = world.CreateObject("Player");
  }
  // The screen size is shared by the whole process, so it is put back for whichever test runs
  // next.
  void TearDown() override { Screen::SetSize(1280, 720); }
  RadarSystem* Make(int w, int h, AlignmentRadar a, Vector2 offset = {0, 0}, float scale = 1,
                    float size = 400) {
    // Must come before the step below, in which the radar starts and reads the screen.
    Screen::SetSize(w, h);
    auto* r = jet->AddComponent<RadarSystem>();
    r->Navtexture = {Texture::Generate("radar_blip")};
    r->EnemyTag = {"Enemy"};
    r->PositionAlignment = a;
    r->PositionOffset = offset;
    r->Scale = scale;
    r->Size = size;
    world.Step(1.0f / 60);  // starts
    return r;
  }
  World world;
  GameObject* jet = nullptr;
};

// The size grows by whole multiples of 800 px: 1599 gives 1 and keeps 400, 1600 gives 2 and makes
// 800. The corner is then stretched by W / 800 and H / 480 without rounding: RightBot at 1000 x
// 480 is (1000 - 400) * 1.25 = 750 and (480 - 400) * 1 = 80.
TEST_F(Radar, StartScalesTheSizeByWholeStepsAndThePlacementTwice) {
  struct Case {
    int w, h;
    AlignmentRadar a;
    Vector2 offset;
    float size;
    Vector2 corner;
  } cases[] = {
      {800, 480, AlignmentRadar::LeftTop, {0, 0}, 400, {0, 0}},
      {799, 480, AlignmentRadar::LeftTop, {0, 0}, 0, {0, 0}},  // narrower than 800: no radar
      {1599, 480, AlignmentRadar::None, {0, 0}, 400, {0, 0}},
      {1600, 960, AlignmentRadar::None, {10, 20}, 800, {40, 80}},  // offset scaled twice
      {1600, 960, AlignmentRadar::RightTop, {0, 0}, 800, {1600, 0}},
      {1000, 480, AlignmentRadar::RightBot, {0, 0}, 400, {750, 80}},
      {1000, 600, AlignmentRadar::LeftBot, {0, 0}, 400, {0, 250}},
      {1001, 480, AlignmentRadar::MiddleTop, {0, 0}, 400, {375.375f, 400}},  // W / 2 = 500
      {800, 480, AlignmentRadar::MiddleBot, {0, -40}, 400, {200, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << int(c.a));
    RadarSystem* r = Make(c.w, c.h, c.a, c.offset);
    EXPECT_EQ(r->Size, c.size);
    EXPECT_NEAR(r->position().x, c.corner.x, 1e-3f);
    EXPECT_NEAR(r->position().y, c.corner.y, 1e-3f);
    world.Destroy(r);
  }
}

TEST_F(Radar, BlipsShowWhatIsInRangeAndInsideTheCircle) {
  RadarSystem* r = Make(800, 480, AlignmentRadar::LeftTop);
  EXPECT_EQ(r->centre(), Vector2(200, 200));
  // Away from the origin, so a blip placed by world coordinates instead of the offset from the jet
  // would fail.
  jet->transform()->SetPosition({1000, 300, -50});
  const Vector3 P = jet->transform()->position();
  // With Scale 1 a metre is a pixel. Screen y runs downward, so 50 m north is 200 - 50 = 150.
  EXPECT_EQ(r->ConvertToNavPosition(P + Vector3(100, 0, 0)), Vector2(300, 200)) << "east is right";
  EXPECT_EQ(r->ConvertToNavPosition(P + Vector3(0, 40, 50)), Vector2(200, 150))
      << "north is up, height ignored";
  struct Case {
    Vector3 offset;
    float distance;
    bool shown;
  } cases[] = {
      {{100, 0, 0}, 100, true},      {{100.1f, 0, 0}, 100, false},  // out of range
      {{0, 100.1f, 0}, 100, false},                                 // range is measured in 3D
      {{191.9f, 0, 0}, 400, true},                                  // 191.9 + 8 < 200
      {{192, 0, 0}, 400, false},      // the picture would touch the circle
      {{-150, 0, -150}, 400, false},  // inside the square, outside the circle
  };
  // Both limits must hold: Distance includes its edge (100 at 100 is shown), while the circle
  // excludes it (192 + 8 = 200 is not). The diagonal case lies 212 px from the centre, beyond the
  // radius of 200.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset.x << " " << c.offset.y << " " << c.offset.z);
    r->Distance = c.distance;
    Rect blip;
    EXPECT_EQ(r->BlipRect(P + c.offset, blip), c.shown);
    if (c.shown) {
      EXPECT_EQ(blip.width, 16);
      EXPECT_EQ(blip.center(), r->ConvertToNavPosition(P + c.offset));
    }
  }
}

// Scale divides distances, so 40 m is 80 px at 0.5 and 20 px at 2. The blip's side shrinks in both
// directions, 16 * 0.5 and 16 / 2, both 8.
TEST_F(Radar, ZoomingEitherWayHalvesTheBlip) {
  struct Case {
    float scale;
    float side;
    float px;  // pixels right of the centre for an object 40 m east
  } cases[] = {{0.5f, 8, 80}, {1, 16, 40}, {2, 8, 20}, {0, 16, 40} /* 0 becomes 1 */};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    RadarSystem* r = Make(800, 480, AlignmentRadar::LeftTop, {0, 0}, c.scale);
    Rect blip;
    ASSERT_TRUE(r->BlipRect({40, 0, 0}, blip));
    EXPECT_EQ(blip.width, c.side);
    EXPECT_EQ(blip.height, c.side);
    EXPECT_NEAR(blip.center().x - r->centre().x, c.px, 1e-4f);
    world.Destroy(r);
  }
}

TEST_F(Radar, WithoutACentreObjectNothingIsPlaced) {
  RadarSystem* r = Make(800, 480, AlignmentRadar::LeftTop);
  EXPECT_EQ(r->Player.get(), jet) << "its own object by default";
  // Cleared after the start, which would otherwise fill in the jet again.
  r->Player.Reset();
  Rect blip;
  // (0, 0) is also a possible screen point, so the false from BlipRect is what tells that there is
  // nothing to draw.
  EXPECT_EQ(r->ConvertToNavPosition({10, 0, 0}), Vector2(0, 0));
  EXPECT_FALSE(r->BlipRect({10, 0, 0}, blip));
  world.Step(1.0f / 60);  // a GUI pass without it does not fail
}

}  // namespace
}  // namespace sw::game
