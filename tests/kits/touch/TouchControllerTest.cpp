/*
 * Feeds scripted pointer, touch, key and axis input to a TouchController and checks what it
 * reports as axes and buttons. Input goes into the shared Input::Get() object, a world step lets
 * the controller take it in, and the readings are checked after that, so the order is set, step,
 * read. Positions are pixels on an 800x480 screen, and they decide whether a press lands on the
 * stick, the look zone or a button.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TempSave.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "kits/touch/TouchController.h"
#include "kits/touch/TouchTypes.h"

namespace sw::kits {
namespace {

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTouchTypes();
    // Set up before the controller is created, because a new controller starts from the saved
    // settings.
    save_.emplace("touch");
    Screen::SetSize(800, 480);
    world_.MakeCurrent();
    ctrl_ = world_.CreateObject("Touch")->AddComponent<TouchController>();
    Frame();
  }
  void TearDown() override { save_.reset(); }
  void Frame() { world_.Step(1.0f / 60); }
  // Pointer in top-left pixels, as the controls are laid out.
  static void Mouse(Vector2 topLeft, bool down) {
    // Input counts y from the bottom: a top-left y of 360 goes in as 120.
    Input::Get().SetPointer({topLeft.x, 480 - topLeft.y});
    Input::Get().SetMouseButton(0, down);
  }

  // Optional, so that SetUp can create it with a name and TearDown can drop it while world_ still
  // exists.
  std::optional<test::TempSave> save_;
  World world_;
  TouchController* ctrl_ = nullptr;
};

TEST_F(TouchTest, AxesRestAtZeroAndUnknownAxesSayNo) {
  for (const char* name : {"Vertical", "Horizontal", "Mouse X", "Mouse Y"}) {
    // Starts at the opposite of the expected answer, so the check passes only if GetAxis writes
    // it.
    bool exists = false;
    EXPECT_EQ(ctrl_->GetAxis(name, exists), 0.0f) << name;
    EXPECT_TRUE(exists) << name;
  }
  bool exists = true;
  EXPECT_EQ(ctrl_->GetAxis("Throttle", exists), 0.0f);
  EXPECT_FALSE(exists);
  EXPECT_FALSE(ctrl_->GetButton("Punch"));
}

TEST_F(TouchTest, StickFollowsAScriptedDragAndLetsGo) {
  // Down in the move zone, then drag right and up by more than the stick's travel.
  const Vector2 start{120, 360};
  Mouse(start, true);
  Frame();
  EXPECT_EQ(ctrl_->GetAxis("Horizontal"), 0.0f);
  // Half of the 64 pixel travel; less the 0.12 dead zone this reads (0.5 - 0.12) / 0.88, about
  // 0.43.
  Mouse(start + Vector2(32, 0), true);
  Frame();
  const float half = ctrl_->GetAxis("Horizontal");
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.6f);
  EXPECT_EQ(ctrl_->GetAxis("Vertical"), 0.0f);
  // About 283 pixels from the start, far past the travel: the length is cut to 1 and the direction
  // kept, so both axes read about 0.71.
  Mouse(start + Vector2(200, -200), true);
  Frame();
  const float h = ctrl_->GetAxis("Horizontal"), v = ctrl_->GetAxis("Vertical");
  EXPECT_NEAR(std::sqrt(h * h + v * v), 1.0f, 1e-4f);  // clamped to full deflection
  EXPECT_NEAR(h, v, 1e-4f);                            // up on screen is +Vertical
  // Held still, the stick keeps its value; the look axes stay at rest.
  Frame();
  EXPECT_NEAR(ctrl_->GetAxis("Horizontal"), h, 1e-5f);
  EXPECT_EQ(ctrl_->GetAxis("Mouse X"), 0.0f);
  Mouse(start + Vector2(200, -200), false);
  Frame();
  EXPECT_EQ(ctrl_->GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(ctrl_->GetAxis("Vertical"), 0.0f);
}

TEST_F(TouchTest, DeadZoneSwallowsSmallMoves) {
  const Vector2 start{120, 360};
  Mouse(start, true);
  Frame();
  Mouse(start + Vector2(0.1f * 64, 0), true);  // inside the 0.12 dead zone
  Frame();
  EXPECT_EQ(ctrl_->GetAxis("Horizontal"), 0.0f);
  Mouse(start + Vector2(0.5f * 64, 0), true);
  Frame();
  // What lies beyond the dead zone is stretched back to 0..1, so the value grows from 0 at its
  // edge instead of jumping to 0.12.
  EXPECT_NEAR(ctrl_->GetAxis("Horizontal"), (0.5f - 0.12f) / (1 - 0.12f), 1e-3f);
}

TEST_F(TouchTest, LookZoneReadsMovementOnlyWithSensitivityAndInversion) {
  const Vector2 start{600, 200};
  Mouse(start, true);
  Frame();
  Mouse(start + Vector2(10, 10), true);  // right and down on screen
  Frame();
  const float x = ctrl_->GetAxis("Mouse X"), y = ctrl_->GetAxis("Mouse Y");
  EXPECT_NEAR(x, 10 * ctrl_->dragScale, 1e-4f);
  EXPECT_NEAR(y, -10 * ctrl_->dragScale, 1e-4f);
  Frame();  // not moving: 0
  EXPECT_EQ(ctrl_->GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(ctrl_->GetAxis("Horizontal"), 0.0f);

  ctrl_->SetSensitivity(2);
  ctrl_->SetInvertY(true);
  // Another 10 pixels each way from the last position, so only the settings differ from the first
  // reading: x doubles, y doubles and changes sign.
  Mouse(start + Vector2(20, 20), true);
  Frame();
  EXPECT_NEAR(ctrl_->GetAxis("Mouse X"), 2 * x, 1e-4f);
  EXPECT_NEAR(ctrl_->GetAxis("Mouse Y"), -2 * y, 1e-4f);
}

TEST_F(TouchTest, TwoFingersDriveStickAndButtonTogether) {
  // Finger 1 on the move stick, finger 2 on the punch button (bottom-left origin for touches).
  auto touch = [](int id, Vector2 topLeft, TouchPhase phase) {
    return Touch{id, {topLeft.x, 480 - topLeft.y}, {0, 0}, phase};
  };
  const Vector2 punch{0.9f * 800, 0.8f * 480};
  Input::Get().SetTouches(
      {touch(1, {100, 380}, TouchPhase::Began), touch(2, punch, TouchPhase::Began)});
  Frame();
  EXPECT_TRUE(ctrl_->GetButton("Punch"));
  // Finger 1 rises 60 of the 64 pixels, about 0.93 after the dead zone. Finger 2 is still down, so
  // the button stays held but no longer counts as newly pressed.
  Input::Get().SetTouches(
      {touch(1, {100, 320}, TouchPhase::Moved), touch(2, punch, TouchPhase::Stationary)});
  Frame();
  EXPECT_GT(ctrl_->GetAxis("Vertical"), 0.5f);
  EXPECT_TRUE(ctrl_->GetButton("Punch"));
  EXPECT_FALSE(ctrl_->GetButtonDown("Punch"));
  // Finger 2 is simply absent from the list, with no Ended phase, and its button must still let
  // go.
  Input::Get().SetTouches({touch(1, {100, 320}, TouchPhase::Ended)});
  Frame();
  EXPECT_EQ(ctrl_->GetAxis("Vertical"), 0.0f);
  EXPECT_FALSE(ctrl_->GetButton("Punch"));
}

// A mouse click quicker than a frame (down and up between two polls, as on a slow frame)
// still presses the button it lands on, for that frame.
TEST_F(TouchTest, AClickWithinOneFramePressesTheButtonOnce) {
  const Vector2 punch{0.9f * 800, 0.8f * 480};
  // No frame runs between press and release, so the button is already up when the controller
  // looks.
  Mouse(punch, true);
  Mouse(punch, false);
  Frame();
  EXPECT_TRUE(ctrl_->GetButtonDown("Punch"));
  Frame();
  EXPECT_FALSE(ctrl_->GetButton("Punch"));
}

TEST_F(TouchTest, KeysAndScriptedAxesCountOnDesktop) {
  Input::Get().SetKey("w", true);
  Input::Get().SetKey("a", true);
  Frame();
  EXPECT_EQ(ctrl_->GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(ctrl_->GetAxis("Horizontal"), -1.0f);
  Input::Get().SetKey("w", false);
  Input::Get().SetKey("a", false);
  Input::Get().SetKey("space", true);
  Frame();
  EXPECT_TRUE(ctrl_->GetButton("Jump"));
  EXPECT_TRUE(ctrl_->GetButtonDown("Jump"));
  Frame();
  EXPECT_FALSE(ctrl_->GetButtonDown("Jump"));
  Input::Get().SetAxis("Mouse X", 0.25f);
  Frame();
  EXPECT_EQ(ctrl_->GetAxis("Mouse X"), 0.25f);
  EXPECT_EQ(ctrl_->GetAxis("Vertical"), 0.0f);
}

TEST_F(TouchTest, SettingsAreSavedUnderTheKitsOwnKeys) {
  ctrl_->SetDeadZone(0.3f);
  ctrl_->SetSensitivity(1.5f);
  ctrl_->SetInvertY(true);
  KeyValueStore& store = SavedData::Store();
  // Fractions are stored as whole hundredths, 0.3 as 30 and 1.5 as 150, and the flag as 1.
  EXPECT_EQ(store.GetInt(TouchController::kDeadZoneKey), 30);
  EXPECT_EQ(store.GetInt(TouchController::kSensitivityKey), 150);
  EXPECT_EQ(store.GetInt(TouchController::kInvertYKey), 1);
  // No frame is stepped before the checks: the settings must be loaded by the time AddComponent
  // returns.
  auto* again = world_.CreateObject("Touch2")->AddComponent<TouchController>();
  EXPECT_FLOAT_EQ(again->deadZone, 0.3f);
  EXPECT_FLOAT_EQ(again->sensitivity, 1.5f);
  EXPECT_TRUE(again->invertY);
}

}  // namespace
}  // namespace sw::kits
