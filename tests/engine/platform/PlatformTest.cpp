/*
 * Checks the layer between SDL and the engine from both ends. The input tests build SDL events by
 * hand, give them straight to the feed and read the outcome through the static Input calls. Keys,
 * mouse and pads show up as soon as an event is handled, while touches and the emulated tilt are
 * read after the feed's BeginFrame, and EndFrame closes the frame. The loop tests instead run
 * RunWindowed on an offscreen window, with pauses driven through SDL's own event queue.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace sw {
namespace {

// googletest builds a new fixture for each test, so keys, fingers and pads held in one test do not
// reach the next.
class SdlInputFeed : public ::testing::Test {
 protected:
  // Skips the SDL queue, so the event has taken effect by the time this returns.
  void Feed(const SDL_Event& e) { feed.Handle(&e, Input::Get(), scale); }
  void Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    Feed(e);
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike mouse
  // events, which are in points. The id ties one finger's down, motion and up together.
  void Finger(Uint32 type, int id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Feed(e);
  }
  // Ends the frame on both sides. Press and release edges last until here, so a test that wants to
  // see a button held rather than just pressed must call it in between.
  void EndFrame() {
    Input::Get().EndFrame();
    feed.EndFrame();
  }
  // SDL_Event is a union, so each kind of event must be filled through its own member. The value
  // counts for axis motion only, and a removal uses just the pad id.
  void Pad(Uint32 type, int pad, int buttonOrAxis, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.which = pad;
      e.caxis.axis = Uint8(buttonOrAxis);
      e.caxis.value = Sint16(value);
    } else if (type == SDL_CONTROLLERDEVICEREMOVED) {
      e.cdevice.which = pad;
    } else {
      e.cbutton.which = pad;
      e.cbutton.button = Uint8(buttonOrAxis);
    }
    Feed(e);
  }
  World world;  // owns the input
  SdlInput feed;
  // A high-density window: 640 x 360 points drawn at 1280 x 720 pixels.
  PixelScale scale{640, 360, 1280, 720};
};

TEST_F(SdlInputFeed, KeysUseLowerCaseNamesAndBackIsEscape) {
  const std::pair<SDL_Keycode, const char*> names[] = {
      {SDLK_a, "a"},           {SDLK_SPACE, "space"},   {SDLK_LSHIFT, "left shift"},
      {SDLK_RETURN, "return"}, {SDLK_UP, "up"},         {SDLK_F12, "f12"},
      {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"}};
  for (const auto& [code, name] : names) EXPECT_EQ(SdlInput::KeyName(code), name);
  Key(SDLK_AC_BACK, true);
  EXPECT_TRUE(Input::BackPressed());
  EndFrame();
  // The press edge is over after one frame, but no key-up came, so the key itself still reads as
  // held.
  EXPECT_FALSE(Input::BackPressed());
  EXPECT_TRUE(Input::GetKey("escape"));
}

TEST_F(SdlInputFeed, PointerIsInPixelsFromTheBottomLeft) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 60;
  Feed(e);
  // The scale is 1280 / 640 = 2, so point (100, 60) is pixel (200, 120) from the top left, and y
  // flips to 720 - 120 = 600.
  EXPECT_EQ(Input::mousePosition(), Vector2(200, 720 - 120));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButton("Fire1"));
}

TEST_F(SdlInputFeed, TouchesGoThroughTheirPhases) {
  Finger(SDL_FINGERDOWN, 3, 0.25f, 0.25f);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
  // 0.25 * 1280 = 320 across; 0.25 * 720 = 180 down from the top, which is 540 up from the bottom.
  EXPECT_EQ(Input::touches()[0].position, Vector2(320, 540));
  EndFrame();
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Stationary);
  EndFrame();
  Finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touches()[0].deltaPosition, Vector2(320, 0));
  EndFrame();
  Finger(SDL_FINGERUP, 3, 0.5f, 0.25f);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  // A lifted finger stays in the list for one frame as Ended, so game code can see it go, and is
  // dropped on the next.
  EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
  EndFrame();
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_EQ(Input::touchCount(), 0);
}

// SDL's mouse copies of touches are dropped; the first finger itself is the mouse (Fire1, taps
// read as mouse clicks, the pointer) until it lifts, and a second finger never moves it.
TEST_F(SdlInputFeed, FirstTouchIsTheMouseAndSdlsCopiesAreDropped) {
  // Builds the mouse event SDL would derive from a touch, marked by SDL_TOUCH_MOUSEID. Its
  // coordinates differ from the finger's on purpose: (10, 10) would put the pointer at (20, 700),
  // so a copy that got through fails the position checks.
  auto touchMouse = [&](Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = SDL_TOUCH_MOUSEID;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = SDL_TOUCH_MOUSEID;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Feed(e);
  };
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
  touchMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_EQ(Input::mousePosition(), Vector2(320, 360));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EndFrame();

  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  touchMouse(SDL_MOUSEMOTION, 20, 20);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // The second finger landed in this frame, yet it must not count as a new press of the mouse
  // button.
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EndFrame();

  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  touchMouse(SDL_MOUSEBUTTONUP, 20, 20);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EndFrame();
  Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_EQ(Input::mousePosition(), Vector2(640, 360)) << "the second finger is no mouse";
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetButton("Fire1")) << "Fire1 follows the first touch still down";
  EndFrame();
}

// Two pads add up; unplugging one lets go of what it held but not of what the other holds.
TEST_F(SdlInputFeed, GamepadsPressNamedButtonsAndMoveTheAxes) {
  Pad(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(Input::GetButtonDown("Jump"));
  // The trigger presses at or below 20000 but lets go only somewhere under 14000, so small wobbles
  // around one point cannot make Fire1 flicker.
  Pad(SDL_CONTROLLERAXISMOTION, 1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  Pad(SDL_CONTROLLERAXISMOTION, 1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 14000);
  EXPECT_TRUE(Input::GetButton("Fire1")) << "between release and press points it stays held";
  Pad(SDL_CONTROLLERAXISMOTION, 1, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  Pad(SDL_CONTROLLERAXISMOTION, 1, SDL_CONTROLLER_AXIS_LEFTX, 0);
  // SDL's stick y grows downwards, so full up is the most negative value. Its size is one more
  // than the positive limit of 32767, yet the axis must still read 1.
  Pad(SDL_CONTROLLERAXISMOTION, 1, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1) << "stick up is forward";
  Pad(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_A);
  Pad(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(Input::BackPressed());
  EndFrame();

  // No button-up or axis event follows an unplugged pad, so the removal itself has to release the
  // trigger and centre the stick.
  Pad(SDL_CONTROLLERDEVICEREMOVED, 1, 0);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_TRUE(Input::GetButton("Jump")) << "the second pad still holds it";
  Pad(SDL_CONTROLLERDEVICEREMOVED, 2, 0);
  EXPECT_FALSE(Input::GetButton("Jump"));
  EXPECT_FALSE(Input::GetButton("Cancel"));
  EXPECT_EQ(feed.padCount(), 0);
}

TEST_F(SdlInputFeed, ShiftArrowsTiltTheEmulatedAccelerometer) {
  feed.BeginFrame(Input::Get(), 0.1f);
  EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
  Key(SDLK_LSHIFT, true);
  Key(SDLK_RIGHT, true);
  // Half a second of frames, enough for the tilt to reach its limit. The vector keeps length 1, so
  // x = 0.5 means leaning 30 degrees.
  for (int i = 0; i < 30; ++i) feed.BeginFrame(Input::Get(), 1.0f / 60);
  const Vector3 a = Input::acceleration();
  EXPECT_NEAR(a.x, 0.5f, 1e-4f);
  EXPECT_NEAR(glm::length(a), 1, 1e-4f);
  Key(SDLK_RIGHT, false);
  feed.BeginFrame(Input::Get(), 1.0f / 60);
  EXPECT_LT(Input::acceleration().x, 0.5f);  // eases back, no jump
  EXPECT_GT(Input::acceleration().x, 0.3f);
}

// The loop runs headless too (offscreen window): it steps the world and draws each frame.
TEST(GameLoop, StepsAndDrawsUntilMaxFrames) {
  RegisterRenderTypes();
  Application::Reset();
  World world;
  world.MakeCurrent();
  int starts = 0;
  WindowedOptions o;
  o.window.offscreen = true;
  o.window.width = 160;
  o.window.height = 96;
  o.maxFrames = 5;
  o.onStart = [&](Window&) { ++starts; };
  if (RunWindowed(world, o) != 0) GTEST_SKIP() << "no GL context";
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(world.time().frameCount, 5);
  EXPECT_EQ(Screen::width(), 160);
  // The screen size is shared by all tests in the process, so the usual one is put back.
  Screen::SetSize(1280, 720);
}

// Losing focus pauses: no world steps until focus returns, the time away is no frame time,
// and onPause reports both edges. The window events go through SDL's queue like real ones.
class FocusProbe : public Behaviour {
 public:
  int updates = 0;
  float longestFrame = 0;  // [s] unscaled
  // The update count serves as the test's clock: the third update asks for a focus loss and the
  // fifth for a minimise. The loop acts on each before the next update.
  void Update() override {
    ++updates;
    longestFrame = std::max(longestFrame, Time::unscaledDeltaTime());
    if (updates == 3) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    if (updates == 5) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  }
  // SDL copies the event into its queue, so a local one is enough.
  static void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  static void Describe(TypeInfo<FocusProbe>&) {}
};

TEST(GameLoop, FocusLossAndMinimisingPauseUntilFocusReturns) {
  RegisterRenderTypes();
  TypeRegistry::Get().Register<FocusProbe, Behaviour>("PlatformTestFocusProbe");
  Application::Reset();
  World world;
  world.MakeCurrent();
  FocusProbe* probe = world.CreateObject("Probe")->AddComponent<FocusProbe>();
  std::vector<std::pair<bool, int>> pauses;  // (paused, updates so far)
  WindowedOptions o;
  o.window.offscreen = true;
  o.window.width = 160;
  o.window.height = 96;
  o.maxFrames = 8;
  o.onPause = [&](bool paused) {
    pauses.emplace_back(paused, probe->updates);
    if (paused) {
      // Longer than the 0.2 s limit checked at the end, so time away counted as a frame would
      // show.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      // The event that ends the pause must be queued here, because the probe gets no updates while
      // paused and the loop would otherwise wait on. Three updates mean the focus loss, answered
      // by a focus gain; the later pause is the minimise, answered by a restore.
      FocusProbe::PushWindowEvent(probe->updates == 3 ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                      : SDL_WINDOWEVENT_RESTORED);
    }
  };
  if (RunWindowed(world, o) != 0) GTEST_SKIP() << "no GL context";
  EXPECT_EQ(pauses,
            (std::vector<std::pair<bool, int>>{{true, 3}, {false, 3}, {true, 5}, {false, 5}}));
  // All 8 frames reach the probe, so pauses use up none of maxFrames.
  EXPECT_EQ(probe->updates, 8);
  EXPECT_LT(probe->longestFrame, 0.2f) << "the time away counted as a frame";
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace sw
