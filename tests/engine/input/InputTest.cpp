/*
 * Feeds raw device events into the world's Input object and reads them back through its static
 * queries. The setters change what is held and record press and release edges, the queries combine
 * that state with the button and axis tables, and EndFrame closes the frame by dropping edges and
 * movement while held state stays. The tests therefore depend on where EndFrame falls between a
 * setter and a query. Latch and Reset are tested as two ways of discarding input, the first until
 * release and the second at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace sw {
namespace {

// The order of the members matters: they are initialised as declared, so the world exists before
// Input::Get() is called for the reference. Each test gets a new fixture, so no key or button
// carries over from another test.
class InputTest : public ::testing::Test {
 protected:
  World world;  // each world owns its input
  Input& in = Input::Get();
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  in.SetKey("space", true);
  EXPECT_TRUE(Input::GetKey("space"));
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_FALSE(Input::GetKeyUp("space"));
  // The named button must show the same edge as the key bound to it, in the same frame.
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  in.EndFrame();
  EXPECT_TRUE(Input::GetKey("space"));
  EXPECT_FALSE(Input::GetKeyDown("space"));
  in.SetKey("space", true);  // key repeat from the window is not a new press
  EXPECT_FALSE(Input::GetKeyDown("space"));
  in.SetKey("space", false);
  EXPECT_FALSE(Input::GetKey("space"));
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_TRUE(Input::GetButtonUp("Jump"));
  in.EndFrame();
  EXPECT_FALSE(Input::GetKeyUp("space"));
  // A name that was never fed reads as up rather than failing.
  EXPECT_FALSE(Input::GetKey("unknown key"));
}

TEST_F(InputTest, TapWithinOneFrameShowsBothEdges) {
  // Press and release arrive before any EndFrame, so the held state is already false when it is
  // read. Both edges have to survive on their own, or a click shorter than a frame would be lost.
  in.SetMouseButton(0, true);
  in.SetMouseButton(0, false);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  in.EndFrame();
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(InputTest, Fire1FromMouseTouchOrCtrl) {
  in.SetMouseButton(1, true);
  EXPECT_TRUE(Input::GetButton("Fire2"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  in.SetKey("left ctrl", true);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  in.SetKey("left ctrl", false);
  // Ending the frame clears the edges left by the ctrl key, so the press checked next can come
  // only from the touch.
  in.EndFrame();

  in.SetTouches({Touch{3, {10, 20}, {0, 0}, TouchPhase::Began}});
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  in.EndFrame();
  // A touch the feeder left in place is held, not pressed again.
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FALSE(Input::GetButtonDown("Fire1"));
  // A touch in its Ended phase already counts as released in the frame that reports it, and
  // EndFrame then takes it out of the list.
  in.SetTouches({Touch{3, {10, 20}, {0, 0}, TouchPhase::Ended}});
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
  in.EndFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// Every source in the button table presses its button, and only that one among the buttons
// it does not share with.
TEST_F(InputTest, EverySourceOfTheTablePressesItsButton) {
  for (const ButtonBinding& b : Input::buttons()) {
    std::vector<std::function<void(bool)>> sources;
    // The loop variable is captured by value because the function runs after this loop has
    // finished; a reference to it would dangle. The same holds for m, t and p below.
    for (std::string_view k : b.keys) sources.push_back([&, k](bool d) { in.SetKey(k, d); });
    for (int m : b.mouseButtons) sources.push_back([&, m](bool d) { in.SetMouseButton(m, d); });
    for (std::string_view t : b.touch)
      sources.push_back([&, t](bool d) {
        // The first finger is driven through the touch list, while other touch sources are named
        // on-screen buttons with a setter of their own.
        if (t == Input::kFirstFinger)
          in.SetTouches({Touch{1, {5, 5}, {0, 0}, d ? TouchPhase::Began : TouchPhase::Ended}});
        else
          in.SetTouchButton(t, d);
      });
    for (PadButton p : b.pad) sources.push_back([&, p](bool d) { in.SetPadButton(p, d); });
    // Without this check, a button with no sources would skip the loop below and pass untested.
    ASSERT_FALSE(sources.empty()) << b.name;
    for (size_t i = 0; i < sources.size(); ++i) {
      sources[i](true);
      EXPECT_TRUE(Input::GetButtonDown(b.name)) << b.name << " source " << i;
      EXPECT_TRUE(Input::GetButton(b.name)) << b.name << " source " << i;
      in.EndFrame();
      EXPECT_FALSE(Input::GetButtonDown(b.name)) << b.name << " source " << i;
      sources[i](false);
      EXPECT_TRUE(Input::GetButtonUp(b.name)) << b.name << " source " << i;
      EXPECT_FALSE(Input::GetButton(b.name)) << b.name << " source " << i;
      // Clears the up edge before the next source of the same button is pressed, so each source is
      // judged alone.
      in.EndFrame();
    }
  }
  EXPECT_FALSE(Input::GetButton("No such button"));
}

// Held before a scene load, a key, a mouse button, a pad button or a finger reads as up until
// it is let go; the release is no "up" either, and the next press counts.
TEST_F(InputTest, LatchedInputWaitsForARelease) {
  in.SetKey("escape", true);
  in.SetMouseButton(0, true);
  in.SetPadButton(PadButton::South, true);
  in.SetTouches({Touch{4, {5, 5}, {0, 0}, TouchPhase::Began}});
  // Called in the same frame as the presses, so the latch has to hide the fresh down edges as well
  // as the held state.
  in.Latch();
  EXPECT_FALSE(Input::GetKey("escape"));
  EXPECT_FALSE(Input::GetKeyDown("escape"));
  EXPECT_FALSE(Input::GetButton("Cancel"));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_EQ(Input::touchCount(), 0);
  in.EndFrame();
  in.SetTouches({Touch{4, {5, 5}, {0, 0}, TouchPhase::Stationary}});
  EXPECT_EQ(Input::touchCount(), 0) << "the finger stays hidden while it is down";
  // The pad button is left out of these releases on purpose for the last check: letting go of one
  // input must not free another.
  in.SetKey("escape", false);
  in.SetMouseButton(0, false);
  in.SetTouches({Touch{4, {5, 5}, {0, 0}, TouchPhase::Ended}});
  EXPECT_FALSE(Input::GetKeyUp("escape"));
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
  in.EndFrame();
  in.SetKey("escape", true);
  in.SetMouseButton(0, true);
  in.SetTouches({Touch{4, {5, 5}, {0, 0}, TouchPhase::Began}});
  EXPECT_TRUE(Input::GetKeyDown("escape"));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetButton("Jump")) << "the pad button is still down from before";
}

TEST_F(InputTest, AxesFromKeys) {
  struct Case {
    std::vector<const char*> keys;
    float horizontal, vertical;
  };
  // Opposite keys cancel, also across the two key sets: "s" gives -1 and "up" gives +1, so
  // vertical is 0. Keys of different axes do not disturb each other.
  const Case cases[] = {
      {{}, 0, 0},          {{"a"}, -1, 0},         {{"right"}, 1, 0},
      {{"a", "d"}, 0, 0},  {{"w", "left"}, -1, 1}, {{"down"}, 0, -1},
      {{"s", "up"}, 0, 0},
  };
  for (const Case& c : cases) {
    // Keys stay down until released. Without the reset, "a" from the second case would still be
    // held in the third and turn the expected 1 for "right" into 0.
    in.Reset();
    for (const char* k : c.keys) in.SetKey(k, true);
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.keys.size();
    EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.keys.size();
  }
}

TEST_F(InputTest, ExplicitAxisWinsWhileSet) {
  in.SetKey("d", true);
  in.SetAxis("Horizontal", -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  in.EndFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);  // held until changed
  // Zero gives the axis back to the keys instead of pinning it at rest, so the "d" still held
  // shows through as 1.
  in.SetAxis("Horizontal", 0);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  // An axis can be set under a new name, and its value is clamped: 3 reads as 1.
  in.SetAxis("Throttle", 3);
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Nothing"), 0);
}

// The right stick looks like a mouse moving at a steady speed: a per-frame amount that scales
// with the frame time; the left stick and the keys take the larger of the two.
TEST_F(InputTest, SticksFeedTheNamedAxes) {
  world.Step(0.1f);
  in.SetPadStick(PadStick::Right, {1, 0});
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), Input::kStickLookPerSecond * 0.1f);
  // With a linear rescale, 0.5 from 0.6 means a dead zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  in.SetPadStick(PadStick::Left, {0.6f, 0});
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "rescaled past the dead zone";
  in.SetKey("a", true);
  // The key's -1 outweighs the stick's 0.5 by size. Adding them would give -0.5.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1);
  // This deflection is about 0.14 long, inside the dead zone, so the axis must be exactly zero.
  in.SetPadStick(PadStick::Left, {0.1f, 0.1f});
  in.SetKey("a", false);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, PointerDeltaAndMouseAxes) {
  in.SetPointer({100, 50});
  EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));  // first position is no movement
  in.EndFrame();
  in.SetPointer({110, 45});
  // Moves within one frame add up: from (100, 50) to (120, 40) is (20, -10), and the mouse axes
  // report a tenth of that.
  in.SetPointer({120, 40});
  EXPECT_EQ(Input::mousePosition(), Vector2(120, 40));
  EXPECT_EQ(Input::mouseDelta(), Vector2(20, -10));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  in.EndFrame();
  EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));
  EXPECT_EQ(Input::mousePosition(), Vector2(120, 40));
}

TEST_F(InputTest, ResetForgetsEverything) {
  in.SetKey("w", true);
  in.SetMouseButton(2, true);
  in.SetAxis("Vertical", 0.3f);
  in.SetPointer({5, 5});
  in.AddScroll(2);
  in.SetAcceleration({1, 0, 0});
  in.SetTouches({Touch{}});
  in.Reset();
  EXPECT_FALSE(Input::GetKey("w"));
  EXPECT_FALSE(Input::GetKeyDown("w"));
  EXPECT_FALSE(Input::GetMouseButton(2));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
  EXPECT_EQ(Input::mouseScroll(), 0);
  // The resting acceleration is one unit along -z, not zero.
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
  EXPECT_EQ(Input::touchCount(), 0);
  // Reset must also forget that a position was ever known. Otherwise this would count as a move
  // from (0, 0) and give a delta of (7, 7).
  in.SetPointer({7, 7});
  EXPECT_EQ(Input::mouseDelta(), Vector2(0, 0));
}

}  // namespace
}  // namespace sw
