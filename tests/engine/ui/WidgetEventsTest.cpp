// Pointer events on widgets, headless: hit-testing, clicks, handlers wired by name.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace sw::uitest {
namespace {

// A code component reacting to the pointer, like a touch fire button.
class HoldButton : public Behaviour, public PointerHandler {
 public:
  int downs = 0, ups = 0, clicks = 0;
  void OnPointerDown(const PointerEvent&) override { ++downs; }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
  static void Describe(TypeInfo<HoldButton>&) {}
};

class WidgetEvents : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    TypeRegistry::Get().Register<HoldButton, Behaviour>("UITestHoldButton");
  }
};

TEST_F(WidgetEvents, ClickOnButtonCallsWiredMethodAndListeners) {
  Button* b = MakeButton("Play", {400, 240}, {160, 60});
  int listened = 0;
  b->AddListener([&] { ++listened; });

  Tap({400, 240});
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit"});
  EXPECT_EQ(listened, 1);

  Tap({400 + 81, 240});  // just beside the right edge
  Tap({400, 240 - 31});  // just below
  EXPECT_EQ(receiver->calls.size(), 1u);

  b->interactable = false;
  Tap({400, 240});
  EXPECT_EQ(receiver->calls.size(), 1u);
  EXPECT_EQ(listened, 1);
}

TEST_F(WidgetEvents, ClickNeedsPressAndReleaseOnTheSameWidget) {
  MakeButton("A", {200, 240}, {100, 60});
  MakeButton("B", {600, 240}, {100, 60})->onClick = {Call(receiverObject, "Level", 2)};

  Press({200, 240});
  Release({600, 240});  // slid off A onto B
  EXPECT_TRUE(receiver->calls.empty());

  Press({600, 240});
  Step();  // held over a frame
  Release({605, 250});
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Level 2"});
}

TEST_F(WidgetEvents, ArgumentsComeFromTheFieldOfTheMethodsKind) {
  Button* b = MakeButton("B", {400, 240}, {100, 60});
  UICall level(receiverObject, "Level");
  level.intArg = 3;
  UICall named(receiverObject, "Named");
  named.stringArg = "hero";
  UICall volume(receiverObject, "Volume");
  volume.floatArg = 0.5f;
  b->onClick = {level, named, volume};
  Tap({400, 240});
  EXPECT_EQ(receiver->calls,
            (std::vector<std::string>{"Level 3", "Named hero", "Volume " + std::to_string(0.5f)}));
}

TEST_F(WidgetEvents, UnknownMethodIsALoggedErrorAndTheRestStillRun) {
  Button* b = MakeButton("Oops", {400, 240}, {100, 60});
  b->onClick = {Call(receiverObject, "NoSuchThing"), Call(receiverObject, "Hit")};
  Log::Capture log;
  Tap({400, 240});
  EXPECT_TRUE(log.Contains("NoSuchThing"));
  EXPECT_TRUE(log.Contains("/Canvas/Oops"));
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit"});
}

TEST_F(WidgetEvents, PointerDownAndUpBothReachAWidget) {
  GameObject* fire = MakeWidget("Fire", nullptr, {1, 0}, {-80, 80}, {100, 100});
  auto* image = fire->AddComponent<Image>();
  image->onPointerDown = {Call(receiverObject, "Level", 1)};
  image->onPointerUp = {Call(receiverObject, "Level", 0)};
  auto* hold = fire->AddComponent<HoldButton>();
  int codeDowns = 0;
  image->AddPointerDownListener([&] { ++codeDowns; });

  const Vector2 at{800 - 80, 80};
  Press(at);
  EXPECT_EQ(hold->downs, 1);
  EXPECT_EQ(hold->ups, 0);
  EXPECT_EQ(codeDowns, 1);
  Step();
  Step();
  EXPECT_EQ(hold->downs, 1) << "a held pointer presses once";
  Release({100, 400});  // released elsewhere: the press target still hears it, no click
  EXPECT_EQ(hold->ups, 1);
  EXPECT_EQ(hold->clicks, 0);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Level 1", "Level 0"}));
}

TEST_F(WidgetEvents, TouchesPressWidgetsIndependently) {
  GameObject* gun = MakeWidget("Gun", nullptr, {0, 0}, {100, 100}, {100, 100});
  gun->AddComponent<Image>();
  auto* gunHold = gun->AddComponent<HoldButton>();
  GameObject* missile = MakeWidget("Missile", nullptr, {0, 0}, {300, 100}, {100, 100});
  missile->AddComponent<Image>();
  auto* missileHold = missile->AddComponent<HoldButton>();

  Input& in = Input::Get();
  Settle();
  in.SetTouches({Touch{1, {100, 100}, {}, TouchPhase::Began}});
  Step();
  in.SetTouches({Touch{1, {100, 100}, {}, TouchPhase::Stationary},
                 Touch{2, {300, 100}, {}, TouchPhase::Began}});
  Step();
  EXPECT_EQ(gunHold->downs, 1);
  EXPECT_EQ(missileHold->downs, 1);
  in.SetTouches({Touch{1, {100, 100}, {}, TouchPhase::Ended},
                 Touch{2, {300, 100}, {}, TouchPhase::Stationary}});
  Step();
  EXPECT_EQ(gunHold->ups, 1);
  EXPECT_EQ(gunHold->clicks, 1);
  EXPECT_EQ(missileHold->ups, 0);
}

// Two open panels: the one on top is the only one laid out and drawn; when it closes, the
// panel below shows again and its buttons wait until they have been on screen, so the second
// click of a quick double click on the top panel's close button presses nothing below.
TEST_F(WidgetEvents, StackedPanelsShowOnlyTheTopOne) {
  auto panel = [&](const char* name) {
    GameObject* go = MakeWidget(name, nullptr, {0, 0}, {0, 0}, {0, 0});
    go->GetComponent<UIRect>()->Stretch();
    go->AddComponent<Image>();
    go->AddComponent<Panel>();
    return go;
  };
  GameObject* below = panel("Exit dialog");
  Button* quit = MakeButton("Quit", {600, 100}, {160, 60}, below->transform());
  quit->onClick = {Call(receiverObject, "Named", 0)};
  quit->onClick[0].stringArg = "quit";
  GameObject* above = panel("Ad");
  Button* close = MakeButton("Close", {600, 100}, {160, 60}, above->transform());
  close->onClick = {Call(receiverObject, "Named", 0)};
  close->onClick[0].stringArg = "close";
  close->AddListener([&] { above->SetActive(false); });
  Settle();
  EXPECT_EQ(world.Get<UISystem>().topPanel(), above);
  const int64_t hiddenSince = quit->GetComponent<UIRect>()->shownSince();

  Tap({600, 100});  // Close, and at once again where it was
  Input::Get().SetMouseButton(0, true);
  Step();
  Input::Get().SetMouseButton(0, false);
  Step();
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Named close"});
  EXPECT_EQ(world.Get<UISystem>().topPanel(), below);
  EXPECT_GT(quit->GetComponent<UIRect>()->shownSince(), hiddenSince) << "it showed afresh";
  Tap({600, 100});
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Named close", "Named quit"}));
}

// A panel's card keeps out of the strip the banner reserves; its dimming still covers it.
TEST_F(WidgetEvents, PanelsLayOutInsideTheSafeArea) {
  GameObject* go = MakeWidget("Settings", nullptr, {0, 0}, {0, 0}, {0, 0});
  go->GetComponent<UIRect>()->Stretch();
  go->AddComponent<Image>();
  go->AddComponent<Panel>();
  GameObject* card = MakeWidget("Card", go->transform(), {0.5f, 1}, {0, 0}, {300, 100});
  card->GetComponent<UIRect>()->pivot = {0.5f, 1};
  world.Get<UISystem>().SetReservedStrips(36, 0);
  Step();
  EXPECT_FLOAT_EQ(card->GetComponent<UIRect>()->screenRect().yMax(), 480 - 36);
  EXPECT_FLOAT_EQ(go->GetComponent<UIRect>()->screenRect().yMax(), 480);
  world.Get<UISystem>().SetReservedStrips(0, 0);
  Step();
  EXPECT_FLOAT_EQ(card->GetComponent<UIRect>()->screenRect().yMax(), 480);
}

// A press read in the frame a button appears, or the next, began before the player could see
// the button: it does nothing there, however long those frames were. At a smooth frame rate
// the button also waits out the arming delay of real time. A button hidden and shown again
// starts counting afresh.
TEST_F(WidgetEvents, APressThatBeganBeforeTheButtonShowedDoesNotClickIt) {
  Button* b = MakeButton("Next", {400, 240}, {160, 60});
  struct Case {
    float dt;  // [s] per frame
    int framesShown;
    bool clicks;
  };
  const Case cases[] = {
      {0.4f, 0, false},       {0.4f, 1, false},      {0.4f, 2, true},  {1.0f / 60, 2, false},
      {1.0f / 60, 17, false}, {1.0f / 60, 19, true}, {0.4f, 0, false},
  };
  for (const auto& c : cases) {
    receiver->calls.clear();
    b->gameObject()->SetActive(false);
    world.Step(c.dt);
    b->gameObject()->SetActive(true);
    for (int i = 0; i < c.framesShown; ++i) world.Step(c.dt);
    Input::Get().SetPointer({400, 240});
    Input::Get().SetMouseButton(0, true);
    world.Step(c.dt);
    Input::Get().SetMouseButton(0, false);
    world.Step(c.dt);
    EXPECT_EQ(receiver->calls.size(), c.clicks ? 1u : 0u)
        << c.framesShown << " frames of " << c.dt << " s on screen";
  }
}

TEST_F(WidgetEvents, TopmostTargetGetsThePress) {
  // Two overlapping buttons: the later sibling lies on top.
  MakeButton("Under", {400, 240}, {200, 100})->onClick = {Call(receiverObject, "Level", 1)};
  Button* over = MakeButton("Over", {400, 240}, {100, 50});
  over->onClick = {Call(receiverObject, "Level", 2)};
  Tap({400, 240});
  Tap({480, 240});  // only the lower one there
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Level 2", "Level 1"}));
  receiver->calls.clear();

  // A label on the button is no target; a text made a target still passes the press up to
  // the button it belongs to.
  GameObject* label = MakeWidget("Label", over->transform(), {0.5f, 0.5f}, {0, 0}, {100, 50});
  Text* text = label->AddComponent<Text>();
  text->text = "Go";
  Tap({400, 240});
  text->raycastTarget = true;
  Tap({400, 240});
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Level 2", "Level 2"}));
  receiver->calls.clear();

  // A panel image above blocks both; a panel that is no raycast target lets the press through.
  GameObject* panel = MakeWidget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 480});
  Image* panelImage = panel->AddComponent<Image>();
  Tap({400, 240});
  EXPECT_TRUE(receiver->calls.empty());
  panelImage->raycastTarget = false;
  Tap({400, 240});
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Level 2"});
  receiver->calls.clear();

  // Hidden objects are neither drawn nor hit.
  panelImage->raycastTarget = true;
  panel->SetActive(false);
  over->gameObject()->SetActive(false);
  Tap({400, 240});
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Level 1"});
}

TEST_F(WidgetEvents, CanvasSortingOrderDecidesWhichIsOnTop) {
  MakeButton("Front", {400, 240}, {100, 100})->onClick = {Call(receiverObject, "Level", 1)};
  canvas->sortingOrder = 5;
  Canvas* second = world.CreateObject("Second")->AddComponent<Canvas>();
  MakeButton("Back", {400, 240}, {100, 100}, second->transform())->onClick = {
      Call(receiverObject, "Level", 2)};
  Tap({400, 240});
  second->sortingOrder = 6;
  Tap({400, 240});
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Level 1", "Level 2"}));
}

TEST_F(WidgetEvents, ScriptedClickByObject) {
  Button* b = MakeButton("Menu", {400, 240}, {100, 60});
  UISystem& ui = world.Get<UISystem>();
  Time::SetTimeScale(0);  // menus work while the game is frozen
  EXPECT_TRUE(ui.Click(*b->gameObject()));
  b->interactable = false;
  EXPECT_FALSE(ui.Click(*b->gameObject()));
  b->interactable = true;
  b->gameObject()->SetActive(false);
  EXPECT_FALSE(ui.Click(*b->gameObject()));
  EXPECT_FALSE(ui.Click(*receiverObject)) << "nothing there handles a click";
  EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit"});

  GameObject* fire = MakeWidget("Fire", nullptr, {0, 0}, {50, 50}, {50, 50});
  fire->AddComponent<Image>();
  auto* hold = fire->AddComponent<HoldButton>();
  EXPECT_TRUE(ui.PointerDown(*fire));
  EXPECT_EQ(hold->downs, 1);
  EXPECT_TRUE(ui.PointerUp(*fire));
  EXPECT_EQ(hold->ups, 1);
  EXPECT_EQ(hold->clicks, 0);
}

TEST_F(WidgetEvents, SliderFollowsTheDragAndReportsItsValue) {
  GameObject* go = MakeWidget("Volume", nullptr, {0, 0}, {400, 240}, {200, 40});
  auto* slider = go->AddComponent<Slider>();
  slider->onValueChanged = {Call(receiverObject, "Volume")};
  float heard = -1;
  slider->AddListener([&](float v) { heard = v; });

  // The track is drawn a knob's radius (13 px) in from each end: 313 to 487.
  Press({313 + 174 * 0.25f, 240});  // a quarter along it
  EXPECT_FLOAT_EQ(slider->value, 0.25f);
  EXPECT_FLOAT_EQ(heard, 0.25f);
  Input::Get().SetPointer({600, 240});  // dragged past the end
  Step();
  EXPECT_FLOAT_EQ(slider->value, 1.0f);
  Release({600, 240});
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Volume " + std::to_string(0.25f),
                                                       "Volume " + std::to_string(1.0f)}));

  slider->minValue = 1;
  slider->maxValue = 5;
  slider->wholeNumbers = true;
  slider->SetValue(2.6f);
  EXPECT_FLOAT_EQ(slider->value, 3.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
  slider->SetValue(9);
  EXPECT_FLOAT_EQ(slider->value, 5.0f);
}

// A click on the track, even one that goes down and up within a single frame, puts the knob
// where it landed.
TEST_F(WidgetEvents, AClickOnTheTrackMovesTheKnobThere) {
  GameObject* go = MakeWidget("Volume", nullptr, {0, 0}, {400, 240}, {200, 40});
  auto* slider = go->AddComponent<Slider>();
  slider->value = 0.5f;
  const std::pair<float, float> cases[] = {
      {313, 0}, {313 + 174 * 0.75f, 0.75f}, {400, 0.5f}, {495, 1}, {305, 0}};
  Settle();
  for (const auto& [x, value] : cases) {
    Input::Get().SetPointer({x, 240});
    Input::Get().SetMouseButton(0, true);
    Input::Get().SetMouseButton(0, false);
    Step();
    EXPECT_NEAR(slider->value, value, 1e-4f) << "click at " << x;
  }
}

// A link no browser opened shows its address for a few seconds; one that opened shows nothing.
TEST_F(WidgetEvents, AnAddressNoBrowserOpenedShowsInANotice) {
  auto services = std::make_unique<RecordingServices>();
  RecordingServices& app = *services;
  Application::SetServices(std::move(services));
  Application::OpenURL("https://example.com/opened");
  Step();
  EXPECT_EQ(world.Get<UISystem>().notice(), "");
  app.linksFail = true;
  Application::OpenURL("https://example.com/privacy");
  Step();
  EXPECT_EQ(world.Get<UISystem>().notice(), "https://example.com/privacy");
  for (int i = 0; i < static_cast<int>(UISystem::kNoticeSeconds * 60) + 1; ++i) Step();
  EXPECT_EQ(world.Get<UISystem>().notice(), "");
  Application::Reset();
}

TEST_F(WidgetEvents, ToggleFlipsOnClick) {
  GameObject* go = MakeWidget("Music", nullptr, {0, 0}, {400, 240}, {80, 40});
  auto* toggle = go->AddComponent<Toggle>();
  std::vector<bool> heard;
  toggle->AddListener([&](bool on) { heard.push_back(on); });
  Tap({400, 240});
  Tap({400, 240});
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace sw::uitest
