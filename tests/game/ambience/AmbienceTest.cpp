/*
 * Checks the ambient effects frame by frame: thunder that jumps between places and flashes, a lens
 * flare that swings in brightness, rain held above the camera, a spinning propeller and a splash
 * that expires. The fixture supplies a world with a tagged main camera, and each test adds the
 * objects it needs and steps them at 60 frames a second. Pausing the time scale separates the
 * rain, which still follows the camera, from the effects that stand still.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/Light.h"
#include "engine/scene/FieldJson.h"
#include "game/GameTypes.h"
#include "game/ambience/DronePropellerRotate.h"
#include "game/ambience/LensFlareControl.h"
#include "game/ambience/RainFollow.h"
#include "game/ambience/ThunderControl.h"
#include "game/ambience/ThunderFlash.h"
#include "game/ambience/waterparticletime.h"

namespace sw::game {
namespace {

constexpr float kFrame = 1.0f / 60;

class Ambience : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    world.MakeCurrent();
    GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    camera = cam->transform();
  }
  // The time scale is static and outlives the world, so a test that stops early while paused would
  // otherwise freeze the next one.
  void TearDown() override { Time::SetTimeScale(1); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  ThunderControl* Thunder(std::initializer_list<Vector3> places) {
    GameObject* go = world.CreateObject("Thunder");
    auto* t = go->AddComponent<ThunderControl>();
    for (const Vector3& p : places) {
      // Places have no parent, so they stay put when the thunder object moves.
      GameObject* place = world.CreateObject("Place");
      place->transform()->SetPosition(p);
      t->thunderPoses.push_back(place->transform());
    }
    return t;
  }
  World world;
  Transform* camera = nullptr;
};

TEST_F(Ambience, ThunderVisitsItsPlacesInTurnEveryTenSeconds) {
  struct Case {
    std::vector<Vector3> places;
    std::vector<int> visits;  // idx a few frames after each jump
  } cases[] = {
      {{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {1, 2, 0, 1}},
      {{{5, 0, 5}}, {0, 0, 0, 0}},  // a single place: it stays on it
  };
  for (const Case& c : cases) {
    // The table holds vectors, which cannot be passed as an initializer list, so the places are
    // added by hand.
    ThunderControl* t = Thunder({});
    for (const Vector3& p : c.places) {
      GameObject* place = world.CreateObject("Place");
      place->transform()->SetPosition(p);
      t->thunderPoses.push_back(place->transform());
    }
    const Vector3 start = t->transform()->position();
    Frames(595);  // 9.9 s: not yet
    EXPECT_EQ(t->index(), 0);
    // Index 0 does not mean standing at place 0: until the first jump the object stays where it
    // was created.
    EXPECT_EQ(t->transform()->position(), start);
    // 595 + 10 = 605 frames, a few past the first jump. Each further 601 frames take in one more
    // jump, so the check again lands shortly after it.
    int frames = 10;  // the first jump comes on frame 601
    for (int v : c.visits) {
      Frames(frames);
      frames = 601;
      EXPECT_EQ(t->index(), v);
      EXPECT_EQ(t->transform()->position(), c.places[size_t(v)]);
    }
    world.Destroy(t->gameObject());
    Frames(1);
  }
  // An index written from outside, as a timeline's "set" does, jumps to the first place.
  ThunderControl* t = Thunder({{0, 0, 0}, {10, 0, 0}});
  Frames(1);
  // Below the range, one past the last of two places, and the largest int, which has no successor.
  // An untouched index 0 would step to 1, so reading 0 afterwards shows the jump to the first
  // place.
  for (int outside : {-50, 2, 2147483647}) {
    std::string error;
    ASSERT_TRUE(
        WriteObjectField(*t->gameObject(), "ThunderControl.idx", nlohmann::json(outside), error))
        << error;
    Frames(601);
    EXPECT_EQ(t->index(), 0) << outside;
  }
}

TEST_F(Ambience, ThunderFlashesAndRumblesWhereItLands) {
  // One place: it stays there and still strikes every ten seconds.
  ThunderControl* t = Thunder({{40, 0, 0}});
  t->gameObject()->AddComponent<Light>()->lightType = LightType::Point;
  auto* flash = t->gameObject()->AddComponent<ThunderFlash>();
  Light* light = t->GetComponent<Light>();
  Frames(2);
  // The light stays dark until the first strike.
  EXPECT_EQ(light->intensity, 0);
  // 602 frames in all, so the light is read within a frame or two of the jump on frame 601,
  // strictly between dark and peak.
  Frames(600);  // the jump at 10 s
  EXPECT_GT(light->intensity, 0);
  EXPECT_LT(light->intensity, flash->peakIntensity);
  Frames(60);
  EXPECT_EQ(light->intensity, 0) << "dark again within a second";
}

TEST_F(Ambience, FlareBelowOneBrightensToOnePointThreeThenSwingsBack) {
  GameObject* go = world.CreateObject("Sun");
  LensFlare* flare = go->AddComponent<LensFlare>();
  flare->brightness = 0.8f;
  go->AddComponent<LensFlareControl>();
  // lo and hi start outside the possible range, so the first sample replaces both.
  float lo = 10, hi = 0, last = flare->brightness;
  int turns = 0;
  bool rising = true;
  for (int i = 0; i < 60 * 5; ++i) {  // 0.4 s up to 1.0, 0.6 s to 1.3, 0.6 s down, ...
    Frames(1);
    const float b = flare->brightness;
    // A turn is a change against the current direction. The b != last part matters while falling:
    // an unchanged value would otherwise count as a rise.
    if ((b < last) == rising && b != last) {
      rising = !rising;
      ++turns;
    }
    // The climb from 0.8 runs at 0.5 a second and reaches 1.0 after 24 frames; skipping the first
    // 31 keeps it out of lo.
    if (i > 30) {
      lo = std::min(lo, b);
      hi = std::max(hi, b);
    }
    last = b;
  }
  // The peak comes at 1.0 s and a turn every 0.6 s after it, the last at 4.6 s: seven in 5 s, with
  // one to spare.
  EXPECT_GE(turns, 6);
  EXPECT_NEAR(lo, 1.0f, 0.01f);
  EXPECT_NEAR(hi, 1.3f, 0.01f);
}

TEST_F(Ambience, WhilePausedOnlyTheRainKeepsUp) {
  GameObject* rain = world.CreateObject("Rain");
  rain->AddComponent<RainFollow>();
  GameObject* sun = world.CreateObject("Sun");
  LensFlare* flare = sun->AddComponent<LensFlare>();
  sun->AddComponent<LensFlareControl>();
  GameObject* prop = world.CreateObject("Propeller");
  prop->AddComponent<DronePropellerRotate>();
  ThunderControl* thunder = Thunder({{0, 0, 0}, {30, 0, 0}});
  GameObject* splash = world.CreateObject("Splash");
  splash->AddComponent<waterparticletime>();
  Frames(30);
  EXPECT_EQ(rain->transform()->position(), camera->position() + Vector3(0, 50, 0));
  // Shows that the propeller does turn while time runs, so finding it unchanged after the pause
  // means something.
  EXPECT_NE(prop->transform()->rotation(), Quaternion(1, 0, 0, 0));

  Time::SetTimeScale(0);
  const float brightness = flare->brightness;
  const Quaternion turned = prop->transform()->rotation();
  Ref<GameObject> splashRef = splash;
  // 12 s worth of frames, longer than both the thunder's ten seconds and the splash's one, so
  // either would show if it ignored the pause.
  for (int i = 0; i < 60 * 12; ++i) {
    // The camera moves before the step, so the rain has to catch up within the same frame.
    camera->SetPosition({float(i), 3, -float(i)});
    Frames(1);
    ASSERT_EQ(rain->transform()->position(), camera->position() + Vector3(0, 50, 0));
  }
  EXPECT_EQ(flare->brightness, brightness);
  EXPECT_EQ(prop->transform()->rotation(), turned);
  EXPECT_EQ(thunder->index(), 0);
  EXPECT_TRUE(splashRef) << "the splash's second is game time too";

  Time::SetTimeScale(1);
  // 30 + 28 = 58 running frames, just under a second; three more make 61.
  Frames(28);  // 0.97 s of game time since its first frame
  EXPECT_TRUE(splashRef);
  Frames(3);
  EXPECT_FALSE(splashRef) << "gone 1 s after its first frame";
}

TEST_F(Ambience, PropellerSpinsFiveHundredDegreesASecondAboutItsForwardAxis) {
  GameObject* prop = world.CreateObject("Propeller");
  prop->AddComponent<DronePropellerRotate>();
  // 500 / 60 = 8.33 degrees a frame, times 6. Staying below 180 keeps the signed angle from
  // wrapping round.
  Frames(6);  // 0.1 s: -50 degrees
  EXPECT_NEAR(Distance(prop->transform()->forward(), vec::forward), 0, 1e-4f) << "the axis stays";
  EXPECT_NEAR(SignedAngle(vec::up, prop->transform()->up(), vec::forward), -50, 0.1f);
}

}  // namespace
}  // namespace sw::game
