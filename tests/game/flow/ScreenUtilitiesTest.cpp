/*
 * Checks four small screen helpers on a bare World, without loading a scene: the tutorial
 * messages, overlay scaling, the viewpoint camera and the report of missing references. Each test
 * builds its objects, fills the public fields a scene would fill, and then steps frames so that
 * the components start and act on them. Fields therefore have to be set before the first frame.
 * Time scale and screen size are static state, which is why TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/OverlayTexture.h"
#include "game/GameTypes.h"
#include "game/flow/DemoSwitcher.h"
#include "game/flow/GlobalGameState.h"
#include "game/flow/GuiScale.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/GameTutorial.h"
#include "kits/touch/TouchController.h"

namespace sw::game {
namespace {

// One step of the world: 60 frames make a second, so the 3 s between messages are 180 frames.
constexpr float kFrame = 1.0f / 60;

class ScreenUtilities : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    world.MakeCurrent();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    Screen::SetSize(1280, 720);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  World world;
};

// A tutorial of three messages under one frame.
class Tutorial : public ScreenUtilities {
 protected:
  // The frame and the messages all start hidden, so whatever shows after the single frame at the
  // end was switched on by the tutorial.
  void SetUp() override {
    ScreenUtilities::SetUp();
    GameObject* go = world.CreateObject("Tutorial");
    frame = world.CreateObject("MsgPanel");
    frame->SetActive(false);
    tutorial = go->AddComponent<GameTutorial>();
    tutorial->MsgPanel = frame;
    for (int i = 0; i < 3; ++i) {
      GameObject* m = world.CreateObject("Message");
      m->SetActive(false);
      messages.push_back(m);
      tutorial->Instruction.push_back(m);
    }
    // Cleared first, so that finding it true later proves the tutorial set it.
    DemageEnemy::isPunch = false;
    Frames(1);
  }
  // Which message shows: 1-based, 0 for none; -1 when the frame and messages disagree.
  int Showing() const {
    int shown = 0, count = 0;
    // The comma keeps both assignments under the if. With two messages up, shown holds the later
    // one, but count then makes the result -1.
    for (size_t i = 0; i < messages.size(); ++i)
      if (messages[i]->activeSelf()) shown = int(i) + 1, ++count;
    // The frame must be up exactly when one message is: an empty frame, or a message without its
    // frame, also gives -1.
    if (count > 1 || (count == 1) != frame->activeSelf()) return -1;
    return shown;
  }
  GameTutorial* tutorial = nullptr;
  GameObject* frame = nullptr;
  // In the order of Instruction, so index + 1 is the message's number.
  std::vector<GameObject*> messages;
};

TEST_F(Tutorial, EachActionShowsTheNextMessageThreeSecondsLaterAndOnlyItsOwnCounts) {
  EXPECT_EQ(Showing(), 1);
  EXPECT_TRUE(DemageEnemy::isPunch) << "melee through the kit";
  struct Step {
    int action;       // ShowInstruction(action); 0: none
    float wait;       // [s] then
    int showingThen;  // message shown after the wait
  } steps[] = {
      {2, 0, 1},                 // not the awaited message: ignored
      {0, 5, 1},                 // it waits for its action however long
      {1, 2.9f, 0},              // acknowledged: hidden, the next one in 3 s
      {2, 0, 0},                 // too early for message 2, which is not up yet
      {0, 0.2f, 2}, {1, 0, 2},   // a repeat of a done action: ignored
      {2, 3.1f, 3}, {3, 10, 0},  // after the last message nothing more is shown
      {4, 5, 0},
  };
  // The steps build on each other. After action 1, 2.9 s leave message 2 still hidden; the next
  // 0.2 s bring the total to 3.1 s and it shows.
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.action << " then " << s.wait << " s");
    if (s.action) tutorial->ShowInstruction(s.action);
    // Adding 0.5 rounds to the nearest frame: 2.9 s is 174 frames even if the division comes out
    // just below. A wait of 0 runs no frame, so the effect of the action is checked at once.
    Frames(int(s.wait / kFrame + 0.5f));
    EXPECT_EQ(Showing(), s.showingThen);
  }
  EXPECT_FALSE(tutorial->waiting());
}

TEST_F(Tutorial, AnActionRestartsGameTimeAndTheWaitCountsGameTime) {
  Time::SetTimeScale(0);
  tutorial->ShowInstruction(1);
  EXPECT_EQ(Time::timeScale(), 1);
  Time::SetTimeScale(0);  // paused again: the next message waits
  // 600 frames would be 10 s, well past the 3 s wait, but at time scale 0 none of it counts.
  Frames(600);
  EXPECT_EQ(Showing(), 0);
  Time::SetTimeScale(1);
  // 3 s are 180 frames; one more allows for rounding in the summed steps.
  Frames(181);
  EXPECT_EQ(Showing(), 2);
}

TEST_F(ScreenUtilities, GuiScaleFitsOverlaysToTheScreen) {
  // The sizes are laid out for 800x480. Across, values scale with the width, and down with the
  // height: at 1200x480 the x offset 30 becomes 45 while the y offset 40 stays. The font follows
  // the width, 24 to 36.
  struct Case {
    int w, h;
    Rect inset;
    Vector2 offset;
    int font;  // after
  } cases[] = {
      {800, 480, {10, 20, 100, 50}, {30, 40}, 24},
      {1600, 960, {20, 40, 200, 100}, {60, 80}, 48},
      {1200, 480, {15, 20, 150, 50}, {45, 40}, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    Screen::SetSize(c.w, c.h);
    GameObject* root = world.CreateObject("Hud");
    auto* pic = root->AddComponent<OverlayTexture>();
    pic->pixelInset = {10, 20, 100, 50};
    // The text sits on a child, so the scaling has to reach below the object that holds GuiScale.
    GameObject* child = world.CreateObject("Score", root->transform());
    auto* text = child->AddComponent<OverlayText>();
    text->pixelOffset = {30, 40};
    text->fontSize = 24;
    auto* scale = root->AddComponent<GuiScale>();
    Frames(1);
    EXPECT_EQ(pic->pixelInset, c.inset);
    EXPECT_EQ(text->pixelOffset, c.offset);
    EXPECT_EQ(text->fontSize, c.font);
    EXPECT_EQ(scale->fontSize(), c.font);
    // Removed before the next size is set, so each case scales a fresh overlay from its original
    // numbers.
    world.Destroy(root);
    Frames(1);
  }
}

TEST_F(ScreenUtilities, ViewpointButtonsWrapBothWaysAndTheCameraGlides) {
  GameObject* cam = world.CreateObject("Main Camera");
  auto* demo = cam->AddComponent<DemoSwitcher>();
  // All three points lie the same distance from the origin, the square root of 500 or about 22.36,
  // which the check of the glide below relies on.
  for (Vector3 p : {Vector3(0, 10, -20), Vector3(20, 10, 0), Vector3(0, 10, 20)}) {
    GameObject* v = world.CreateObject("View");
    v->transform()->SetPosition(p);
    v->transform()->LookAt(Vector3(0, 0, 0));
    demo->camPosTransfroms.push_back(v->transform());
  }
  Frames(1);
  EXPECT_EQ(cam->transform()->position(), Vector3(0, 10, -20)) << "starts on viewpoint 0";
  struct Case {
    bool next;
    int index;
  } cases[] = {{false, 2}, {true, 0}, {true, 1}, {true, 2}, {true, 0}, {false, 2}, {false, 1}};
  // Each case goes on from the index the one before left: back from 0 wraps to 2, forward from 2
  // wraps to 0. No frame runs here, so the camera stays on viewpoint 0.
  for (const Case& c : cases) {
    c.next ? demo->Next() : demo->Last();
    EXPECT_EQ(demo->index, c.index);
    EXPECT_EQ(demo->target.get(), demo->camPosTransfroms[size_t(c.index)].get());
  }
  // A scene may set any index; outside the list it counts as viewpoint 0.
  struct Outside {
    int from;
    bool next;
    int index;
  } outside[] = {{5, false, 2}, {-1, true, 1}, {-5, true, 1}, {2147483647, true, 1}};
  // The index is brought into range before the step: 5 counts as 0, so Last() gives 2. Adding one
  // to 2147483647 first would overflow.
  for (const Outside& c : outside) {
    demo->index = c.from;
    c.next ? demo->Next() : demo->Last();
    EXPECT_EQ(demo->index, c.index) << c.from;
  }
  // The last case left viewpoint 1 as the target. After 60 frames about 0.95^60, or 0.046, of the
  // way remains, under the tenth allowed below.
  const float before = Distance(cam->transform()->position(), Vector3(20, 10, 0));
  Frames(60);  // 5 % of the way left each frame at speed 3
  const float after = Distance(cam->transform()->position(), Vector3(20, 10, 0));
  EXPECT_LT(after, before * 0.1f);
  // A straight glide would cut the corner: with 0.046 of the way left it would be about 21.56 from
  // the origin, not 22.36.
  EXPECT_NEAR(Magnitude(cam->transform()->position()), Magnitude(Vector3(20, 10, 0)), 0.01f)
      << "glides around the origin, at the viewpoints' distance";
  EXPECT_LT(Angle(cam->transform()->rotation(), demo->target->rotation()), 5);
}

TEST_F(ScreenUtilities, GlobalGameStateNamesWhatIsMissing) {
  struct Case {
    bool cam, ctrl;
    size_t errors;
  } cases[] = {{true, true, 0}, {false, true, 1}, {true, false, 1}, {false, false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cam << c.ctrl);
    // A new capture for each case, so the counts don't add up over the loop.
    Log::Capture log;
    GameObject* go = world.CreateObject("State");
    auto* s = go->AddComponent<GlobalGameState>();
    if (c.cam) s->cam = go->AddComponent<Camera>();
    if (c.ctrl) s->ctrl = go->AddComponent<kits::TouchController>();
    // Two frames, so a report repeated every frame would be counted twice.
    Frames(2);
    EXPECT_EQ(log.Count("Camera not assigned!"), c.cam ? 0u : 1u);
    EXPECT_EQ(log.Count("Touch controller not assigned!"), c.ctrl ? 0u : 1u);
    // The total matches the two counts above, so nothing else was logged.
    EXPECT_EQ(log.lines().size(), c.errors);
    world.Destroy(go);
    Frames(1);
  }
}

}  // namespace
}  // namespace sw::game
