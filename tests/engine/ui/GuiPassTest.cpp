// The immediate-mode GUI pass, headless: buttons, state, geometry.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/OverlayTexture.h"

namespace sw::uitest {
namespace {

// Like a camera switcher: one GUI button, top-left (10, 10), 100 x 30.
class GuiButtons : public Behaviour {
 public:
  int clicks = 0;
  int frames = 0;
  void OnGUI() override {
    ++frames;
    if (GUI::Button(Rect(10, 10, 100, 30), "Next")) ++clicks;
  }
  static void Describe(TypeInfo<GuiButtons>&) {}
};

class GuiPass : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    TypeRegistry::Get().Register<GuiButtons, Behaviour>("UITestGuiButtons");
    buttons = world.CreateObject("Switcher")->AddComponent<GuiButtons>();
  }
  // GUI (10, 10, 100, 30) top-left on a 480-high screen is y 440..470 bottom-left.
  static constexpr Vector2 kInside{60, 455};
  static constexpr Vector2 kOutside{300, 300};
  GuiButtons* buttons = nullptr;
};

TEST_F(GuiPass, ButtonIsTrueOnlyOnTheFrameOfAClick) {
  Step();
  EXPECT_EQ(buttons->frames, 1);
  Press(kInside);
  Step();
  EXPECT_EQ(buttons->clicks, 0) << "pressing and holding is no click";
  Release(kInside);
  EXPECT_EQ(buttons->clicks, 1);
  Step();
  EXPECT_EQ(buttons->clicks, 1);

  Press(kOutside);
  Release(kInside);  // ended inside, began outside
  Press(kInside);
  Release(kOutside);  // began inside, ended outside
  EXPECT_EQ(buttons->clicks, 1);

  Time::SetTimeScale(0);
  Tap(kInside);
  EXPECT_EQ(buttons->clicks, 2) << "the GUI pass runs while game time is frozen";
}

// A dialog over the pass: its dimming covers the screen and its own button lies where the GUI
// button is. What is pressed on the dialog is the dialog's alone, also when it shows up or goes
// away while the pointer is down.
TEST_F(GuiPass, ADialogAboveTakesThePressesMeantForIt) {
  GameObject* dim = world.CreateObject("Dim", canvas->transform());
  dim->AddComponent<UIRect>()->Stretch();
  dim->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
  MakeButton("Close", kInside, {100, 30}, dim->transform());

  Tap(kInside);
  EXPECT_EQ(receiver->calls.size(), 1u) << "the dialog's button took the click";
  Tap({60, 462});  // on the GUI button, off the dialog's (the dimming is still there)
  EXPECT_EQ(buttons->clicks, 0);

  dim->SetActive(false);
  Press(kInside);
  dim->SetActive(true);  // opens while the pointer is down on the GUI button
  Settle();
  Release(kInside);
  EXPECT_EQ(buttons->clicks, 0) << "released over the dialog";

  Press(kInside);
  dim->SetActive(false);  // closed by the press on its button
  Settle();
  Release(kInside);
  EXPECT_EQ(buttons->clicks, 0) << "the press began on the dialog";

  Tap(kInside);
  EXPECT_EQ(buttons->clicks, 1) << "with the dialog gone the GUI button works again";
}

TEST_F(GuiPass, RotationUndoesItselfForHitTests) {
  // Half a turn about the middle of its bottom edge flips the button below that edge.
  class Rotated : public Behaviour {
   public:
    int clicks = 0;
    void OnGUI() override {
      GUIUtility::RotateAroundPivot(180, {60, 40});
      if (GUI::Button(Rect(10, 10, 100, 30), "R")) ++clicks;
    }
    static void Describe(TypeInfo<Rotated>&) {}
  };
  buttons->SetEnabled(false);
  TypeRegistry::Get().Register<Rotated, Behaviour>("UITestRotatedGui");
  auto* r = world.CreateObject("Rotated")->AddComponent<Rotated>();
  Tap({60, 480 - 55});  // (60, 55) top-left: inside the turned button
  EXPECT_EQ(r->clicks, 1);
  Tap({60, 480 - 15});  // (60, 15): where it was before turning
  EXPECT_EQ(r->clicks, 1);
}

TEST_F(GuiPass, StateResetsEachFrame) {
  class Tinter : public Behaviour {
   public:
    Color seen;
    void OnGUI() override {
      seen = GUI::color();
      GUI::SetColor(Color(1, 0, 0, 0.5f));
      GUIUtility::RotateAroundPivot(30, {0, 0});
    }
    static void Describe(TypeInfo<Tinter>&) {}
  };
  TypeRegistry::Get().Register<Tinter, Behaviour>("UITestTinter");
  auto* t = world.CreateObject("Tinter")->AddComponent<Tinter>();
  Step();
  Step();
  EXPECT_EQ(t->seen, Color::white());
  EXPECT_EQ(GUI::matrix(), Matrix4(1.0f)) << "outside a pass a fresh frame starts clean";
}

TEST_F(GuiPass, OverlaysScaleWithTheirFields) {
  auto* tex = world.CreateObject("Hit")->AddComponent<OverlayTexture>();
  tex->pixelInset = Rect(10, 20, 100, 50);
  tex->viewportPosition = {0.5f, 0.5f};
  const Rect r = tex->ScreenRect(800, 480);
  EXPECT_EQ(r, Rect(410, 260, 100, 50));
  auto* text = world.CreateObject("Score")->AddComponent<OverlayText>();
  text->pixelOffset = {5, -5};
  text->viewportPosition = {0, 1};
  EXPECT_EQ(text->ScreenPoint(800, 480), Vector2(5, 475));

  // Drawn only with a texture and a visible tint.
  Step();
  const int empty = world.Get<UISystem>().lastFrame().vertices;
  tex->texture = Texture::Generate("white");
  text->text = "Score 10";
  Step();
  const int drawn = world.Get<UISystem>().lastFrame().vertices;
  EXPECT_GT(drawn, empty + 4);
  tex->color.a = 0;
  text->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(world.Get<UISystem>().lastFrame().vertices, empty);
}

}  // namespace
}  // namespace sw::uitest
