// The arrow to the nearest objective still standing: hidden while it is in view, at the edge of
// its box pointing the way when it is off to a side or behind, with the distance it reads.
#include <gtest/gtest.h>

#include <cmath>

#include "JetFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIRect.h"
#include "game/aircraft/ObjectiveMarker.h"
#include "game/enemies/EnemyScript.h"
#include "game/flow/LevelFixture.h"
#include "game/hostiles/RadarSystem.h"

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

// The gunship mission as it is played, on landscape screens from 4:3 to 2.4:1, with the
// objective off to every side in turn: the arrow and its distance never lie over the radar
// (which grows with a long screen's width) nor over a control or readout of the HUD, and the
// arrow still points the way.
class MarkerOnTheHud : public LevelFixture {
 protected:
  void TearDown() override {
    LevelFixture::TearDown();
    Screen::SetSize(1280, 720);
  }
};

TEST_F(MarkerOnTheHud, KeepsClearOfTheRadarAndTheControlsAtEveryAspect) {
  constexpr int kGunshipStrait = 7;
  struct Aspect {
    int w, h;
  } screens[] = {{1024, 768}, {1280, 720}, {844, 390}, {2340, 1080}, {2400, 1000}};
  for (const Aspect& screen : screens) {
    SCOPED_TRACE(::testing::Message() << screen.w << "x" << screen.h);
    Screen::SetSize(screen.w, screen.h);
    Play(kGunshipStrait).HideInstruction();
    GameObject* jet = world_->Find("/GunshipStrait/Air/Player");
    ASSERT_NE(jet, nullptr);
    auto* marker = jet->GetComponent<ObjectiveMarker>();
    auto* radar = jet->GetComponent<RadarSystem>();
    Camera* cam = world_->FindWithTag("Jet")->GetComponent<Camera>();
    ASSERT_TRUE(marker && radar && cam && marker->Objectives);
    Frames(2);

    // What a player must see whole [px, origin top-left].
    std::vector<std::pair<std::string, Rect>> keepClear;
    ASSERT_GT(radar->Size, 0);
    keepClear.emplace_back(
        "radar", Rect(radar->position().x, radar->position().y, radar->Size, radar->Size));
    const float h = float(screen.h);
    for (const char* path :
         {"/HUD/Timer", "/HUD/PauseButton", "/GunshipStrait/Air/Player/HUD/Health",
          "/GunshipStrait/Air/Player/HUD/Gun", "/GunshipStrait/Air/Player/HUD/Missile",
          "/GunshipStrait/Air/Player/HUD/Salvo"}) {
      GameObject* go = world_->Find(path);
      ASSERT_TRUE(go && go->activeInHierarchy()) << path;
      const Rect r = go->GetComponent<UIRect>()->screenRect();
      ASSERT_GT(r.width, 0) << path;
      keepClear.emplace_back(path, Rect(r.x, h - r.yMax(), r.width, r.height));
    }

    Transform& objectives = *marker->Objectives->transform();
    for (int step = 0; step < 16; ++step) {
      const float way = float(step) * 22.5f;  // [deg] clockwise from up on the screen
      SCOPED_TRACE(way);
      // Far out to that side, just ahead of the camera: well off the screen. Every objective
      // goes there, so that whichever is the nearest it is there.
      auto place = [&] {
        const Transform& view = *cam->transform();
        const float a = way * kDeg2Rad;
        return view.position() + view.forward() * 20.0f +
               (view.right() * std::sin(a) + view.up() * std::cos(a)) * 600.0f;
      };
      for (int k = 0; k < 2; ++k) {  // once more after the camera has followed the jet a frame
        const Vector3 at = place();
        for (size_t i = 0; i < objectives.childCount(); ++i)
          objectives.GetChild(i)->SetPosition(at);
        Frames(1);
      }
      ASSERT_TRUE(marker->shown());
      EXPECT_NEAR(std::fabs(std::remainder(marker->angle() - way, 360.0f)), 0, 10);
      EXPECT_LE(marker->position().y, h * marker->Floor + 0.5f) << "above the sticks";
      for (const auto& [what, r] : keepClear) {
        EXPECT_FALSE(marker->arrowRect().Overlaps(r)) << "the arrow over " << what;
        EXPECT_FALSE(marker->labelRect().Overlaps(r)) << "the distance over " << what;
      }
    }
  }
}

}  // namespace

}  // namespace sw::game::testing
