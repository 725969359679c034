// What the interface really draws: an offscreen GL context, one frame, glReadPixels.
// Skipped where no GL context can be made.
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/GpuContext.h"
#include "engine/render/ImageFile.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/OverlayTexture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Style.h"
#include "engine/ui/Toggle.h"

namespace sw::uitest {
namespace {

// Renders interface frames into an 800 x 480 offscreen target and checks the resulting pixels. The
// fixture makes one shared context current for each test, and Frame() clears it, steps the world
// and stores the image top row first, so tests can use top-left coordinates. Most checks count
// pure red pixels and compare their bounding box with the expected rectangle. The two sample-panel
// tests build the same menu, save it as a PNG and probe its blended blue value; the full HD one
// does its own readback because Frame() is tied to kW and kH.
constexpr int kW = 800, kH = 480;

// Creation is attempted once per process: tried is set first, so after a failure later calls
// return null without retrying or printing again.
OffscreenContext* Context() {
  static std::unique_ptr<OffscreenContext> ctx;
  static bool tried = false;
  if (!tried) {
    tried = true;
    std::string error;
    ctx = OffscreenContext::Create(kW, kH, &error);
    if (!ctx) std::fprintf(stderr, "no GL context: %s\n", error.c_str());
  }
  return ctx.get();
}

// Four identical opaque texels, so stretching or filtering the 2 x 2 texture cannot change its
// colour.
std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 4; ++i) px.insert(px.end(), {r, g, b, 255});
  return std::make_shared<Texture>(2, 2, std::move(px));
}

class Readback : public UITest {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so neither the null context below nor the test body is
    // reached.
    if (!Context()) GTEST_SKIP() << "no GL context";
    UITest::SetUp();
    // Made current for each test, since a test may leave another context current.
    Context()->MakeCurrent();
    Screen::SetSize(kW, kH);
  }

  // One frame on a black screen; pixels rows from the top.
  void Frame() {
    // The clear must precede Step(), which draws the interface over it.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Step();
    std::vector<uint8_t> rows(kW * kH * 4);
    // Rows must come without padding, because the buffer size and the row offsets below assume
    // exactly kW * 4 bytes per row.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    pixels.assign(rows.size(), 0);
    // glReadPixels delivers the bottom row first, so the rows are reversed: y = 0 takes row 479.
    for (int y = 0; y < kH; ++y)
      std::copy_n(&rows[(kH - 1 - y) * kW * 4], kW * 4, &pixels[y * kW * 4]);
    // A fatal assertion leaves only Frame(); the calling test carries on with its own checks.
    ASSERT_TRUE(world.Get<UISystem>().lastFrame().submitted);
  }
  // Coordinates must lie inside the frame, as nothing is clamped. For (20, 30) the offset is (30 *
  // 800 + 20) * 4 = 96080.
  const uint8_t* At(int x, int yTop) const { return &pixels[(yTop * kW + x) * 4]; }
  // The margins absorb small rounding differences but reject blends: half red over black, about
  // 128, does not count.
  bool Red(int x, int yTop) const {
    const uint8_t* p = At(x, yTop);
    return p[0] > 200 && p[1] < 40 && p[2] < 40;
  }
  // Red pixels in a top-left rectangle and their bounding box.
  struct Count {
    // The box starts inverted so the first hit sets all four sides; with no hit it stays inverted
    // and n is 0. x1 and y1 are inclusive.
    int n = 0, x0 = kW, y0 = kH, x1 = -1, y1 = -1;
  };
  Count CountRed(int x, int y, int w, int h) const {
    Count c;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (Red(i, j)) {
          ++c.n;
          c.x0 = std::min(c.x0, i);
          c.y0 = std::min(c.y0, j);
          c.x1 = std::max(c.x1, i);
          c.y1 = std::max(c.y1, j);
        }
    return c;
  }

  // RGBA bytes of the latest Frame(), top row first; empty until the first call.
  std::vector<uint8_t> pixels;
};

class DrawRed : public Behaviour {
 public:
  std::shared_ptr<Texture> texture;
  void OnGUI() override { GUI::DrawTexture(Rect(20, 30, 40, 10), texture); }
  static void Describe(TypeInfo<DrawRed>&) {}
};

TEST_F(Readback, GuiTextureLandsOnItsPixels) {
  TypeRegistry::Get().Register<DrawRed, Behaviour>("UITestDrawRed");
  world.CreateObject("Red")->AddComponent<DrawRed>()->texture = Solid(255, 0, 0);
  Frame();
  const Count c = CountRed(0, 0, kW, kH);
  // 400 red pixels inside a 40 x 10 bounding box mean the rectangle is solid. The box ends are
  // inclusive, hence 20 + 40 - 1 = 59.
  EXPECT_EQ(c.n, 40 * 10);
  EXPECT_EQ(c.x0, 20);
  EXPECT_EQ(c.y0, 30);
  EXPECT_EQ(c.x1, 59);
  EXPECT_EQ(c.y1, 39);
}

// Layout of a widget placed near the float limit overflows to infinities; the draw list must
// never see them (it crashed in the rounded-rectangle path), and the rest still draws.
TEST_F(Readback, WidgetsBeyondAnyScreenDrawNothingAndBreakNothing) {
  // Just below the float maximum of about 3.4e38, so adding half of such a size to such a
  // position, 3e38 + 1.5e38, overflows to infinity.
  const float kHuge = 3e38f;
  // Each row is a position and a size: huge size, huge position, both, and a width that is extreme
  // yet far from overflowing.
  const Vector2 places[][2] = {{{0, 0}, {kHuge, kHuge}},
                               {{kHuge, 0}, {200, 60}},
                               {{-kHuge, -kHuge}, {kHuge, kHuge}},
                               {{0, 0}, {1e30f, 62}}};
  for (const auto& p : places) {
    Button* b = MakeButton("Far", p[0], p[1]);
    b->gameObject()->AddComponent<Image>()->fillAmount = 0.5f;
    b->gameObject()->AddComponent<Text>()->text = "FAR";
  }
  GameObject* go = MakeWidget("Near", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 50});
  go->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  Frame();
  // Counting over the whole frame also catches stray red outside the 100 x 50 widget.
  EXPECT_EQ(CountRed(0, 0, kW, kH).n, 100 * 50);
}

TEST_F(Readback, FillAmountHalfFillsHalfThePixels) {
  // 200 x 100 at the reference scale, centred: (300..500, 190..290) from the top.
  GameObject* go = MakeWidget("Bar", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
  Image* image = go->AddComponent<Image>();
  image->color = Color::red();
  image->fillAmount = 0.5f;

  image->fillMethod = FillMethod::Horizontal;
  Frame();
  Count c = CountRed(0, 0, kW, kH);
  EXPECT_EQ(c.n, 100 * 100);
  EXPECT_EQ(c.x0, 300);
  EXPECT_EQ(c.x1, 399);

  image->fillOrigin = 1;  // from the right
  Frame();
  c = CountRed(0, 0, kW, kH);
  EXPECT_EQ(c.n, 100 * 100);
  EXPECT_EQ(c.x0, 400);

  // The lower half covers rows 240 to 289, so y0 is the middle of the bar.
  image->fillMethod = FillMethod::Vertical;
  image->fillOrigin = 0;  // from the bottom
  Frame();
  c = CountRed(0, 0, kW, kH);
  EXPECT_EQ(c.n, 200 * 50);
  EXPECT_EQ(c.y0, 240);

  image->fillMethod = FillMethod::Radial360;
  Frame();
  c = CountRed(0, 0, kW, kH);
  // The tolerance is 1% of the bar, 200 pixels, for pixels cut by the radial edges.
  EXPECT_NEAR(c.n, 200 * 50, 200 * 100 * 0.01);
  // From the bottom, clockwise: the left half is lit.
  EXPECT_EQ(c.x1, 399);
  image->fillAmount = 0.25f;
  Frame();
  // A quarter turn clockwise from the bottom lights the lower-left 100 x 50 quadrant, 5000 pixels.
  EXPECT_NEAR(CountRed(0, 0, kW, kH).n, 200 * 25, 200 * 100 * 0.01);
  EXPECT_EQ(CountRed(300, 190, 100, 50).n, 0) << "the upper-left quarter stays dark";
}

// A sample menu panel with every kind of widget.
void BuildSamplePanel(Transform* root);

// The GUI pass's own box, label and button, under the canvas.
class GuiSample : public Behaviour {
 public:
  void OnGUI() override {
    GUI::Box(Rect(10, 10, 170, 120), "Radar");
    GUI::Label(Rect(20, 40, 150, 24), "Altitude 1200 m");
    GUI::Button(Rect(20, 80, 100, 30), "Next");
  }
  static void Describe(TypeInfo<GuiSample>&) {}
};

TEST_F(Readback, SamplePanelScreenshot) {
  BuildSamplePanel(canvas->transform());
  TypeRegistry::Get().Register<GuiSample, Behaviour>("UITestGuiSample");
  world.CreateObject("GuiSample")->AddComponent<GuiSample>();
  // The hovered look on PLAY.
  Input::Get().SetPointer({400 - 100, 240 - 170 + 48});
  // The pointer's y counts from the bottom: the panel's lower edge is at 240 - 170 = 70 and PLAY
  // is centred 48 above it, at 118.
  Frame();
  const std::string path = std::string(SW_BINARY_DIR) + "/ui_sample_panel.png";
  ASSERT_TRUE(WritePng(path, kW, kH, pixels));
  std::printf("sample panel: %s\n", path.c_str());
  // The panel body is drawn in the panel colour.
  const uint8_t* body = At(400, 240 - 170 + 150);
  // Row 220 is bare panel, between the loading bar (204 to 216) and the volume row (from 239). The
  // expected blue is the panel blended over the backdrop's 0.42.
  EXPECT_NEAR(body[2],
              style::kPanel.b * 255 * style::kPanel.a + 0.42f * 255 * (1 - style::kPanel.a), 6);
}

// Last in this file: it replaces the GL context, which the UI system must notice.
TEST_F(Readback, SamplePanelOnAFullHdScreenAfterTheContextChanged) {
  Step();  // the interface starts drawing under the first context
  ASSERT_TRUE(world.Get<UISystem>().lastFrame().submitted);
  // Static, so the context outlives the test body and still exists when the fixture's world is
  // destroyed.
  static std::unique_ptr<OffscreenContext> hd;
  hd = OffscreenContext::Create(1920, 1080);
  ASSERT_TRUE(hd);
  hd->MakeCurrent();
  // Must come before BuildSamplePanel(), which reads the screen size for its backdrop.
  Screen::SetSize(1920, 1080);
  BuildSamplePanel(canvas->transform());
  // The clear colour is state of each context, so it is set again for the new one.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Step();
  EXPECT_TRUE(world.Get<UISystem>().lastFrame().submitted);
  std::vector<uint8_t> rows(1920 * 1080 * 4), top(rows.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1920, 1080, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  for (int y = 0; y < 1080; ++y)
    std::copy_n(&rows[(1079 - y) * 1920 * 4], 1920 * 4, &top[y * 1920 * 4]);
  const std::string path = std::string(SW_BINARY_DIR) + "/ui_sample_panel_hd.png";
  ASSERT_TRUE(WritePng(path, 1920, 1080, top));
  // Width-matched scale 2.4: the panel (440 x 340) spans 1056 x 816 around the centre.
  auto isPanel = [&](int x, int y) {
    const uint8_t* p = &top[(y * 1920 + x) * 4];
    return std::abs(p[2] - int(style::kPanel.b * 255 * style::kPanel.a +
                               0.42f * 255 * (1 - style::kPanel.a))) < 8;
  };
  // The left edge is at 960 - 528 = 432. The probe at 462 falls in the margin left of the panel's
  // children; the one at 402 falls outside the panel.
  EXPECT_TRUE(isPanel(960 - 528 + 30, 540));
  EXPECT_FALSE(isPanel(960 - 528 - 30, 540));
}

// Needs the target world to be current and the screen size already set. Positions are widget
// centres relative to an anchor, with y pointing up, in reference units that the canvas scales.
void BuildSamplePanel(Transform* root) {
  World& world = World::Current();
  auto MakeWidget = [&](const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                        Vector2 size) {
    GameObject* go = world.CreateObject(name, parent);
    go->AddComponent<UIRect>()->Place(anchor, pos, size);
    return go;
  };
  // A screen overlay stands in for the game behind the menu: it lies below everything.
  auto* backdrop = world.CreateObject("Backdrop")->AddComponent<OverlayTexture>();
  backdrop->texture = Texture::Generate("white");
  backdrop->pixelInset =
      Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // Doubling makes alpha 0.5 opaque and blue 0.21 into the 0.42 that both panel colour checks use;
  // change them together.
  backdrop->color = Color(0.08f, 0.15f, 0.21f, 0.5f);  // doubled tint

  GameObject* panel = MakeWidget("Panel", root, {0.5f, 0.5f}, {0, 0}, {440, 340});
  auto* bg = panel->AddComponent<Image>();
  bg->color = style::kPanel;
  bg->cornerRadius = style::kPanelRadius;
  bg->shadow = true;
  Transform* p = panel->transform();

  auto text = [&](Transform* parent, const char* s, Vector2 anchor, Vector2 pos, Vector2 size,
                  float fontSize, bool bold, Color c, TextAnchor a = TextAnchor::MiddleCenter) {
    GameObject* go = MakeWidget(s, parent, anchor, pos, size);
    Text* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = c;
    t->alignment = a;
    return t;
  };
  // Anchored to the top edge, so a negative y moves down into the panel.
  text(p, "MISSION 3", {0.5f, 1}, {0, -34}, {400, 40}, 30, true, style::kText);
  text(p, "Destroy the two patrol helicopters before the timer runs out.", {0.5f, 1}, {0, -86},
       {380, 56}, 17, false, style::kTextDim);

  // Centres at -100 and 100 with a width of 180 leave a gap of 20 between the two buttons.
  auto button = [&](const char* label, Vector2 pos, bool enabled) {
    GameObject* go = MakeWidget(label, p, {0.5f, 0}, pos, {180, 52});
    auto* b = go->AddComponent<Button>();
    b->interactable = enabled;
    text(go->transform(), label, {0.5f, 0.5f}, {0, 0}, {180, 52}, 22, true, style::kButtonText);
    return b;
  };
  button("PLAY", {-100, 48}, true);
  button("LOCKED", {100, 48}, false);

  GameObject* volume = MakeWidget("Volume", p, {0.5f, 0.5f}, {40, -14}, {240, 30});
  volume->AddComponent<Slider>()->value = 0.65f;
  text(p, "Music", {0.5f, 0.5f}, {-150, -14}, {100, 30}, 18, false, style::kText,
       TextAnchor::MiddleLeft);
  GameObject* bar = MakeWidget("Loading", p, {0.5f, 0.5f}, {0, 30}, {380, 12});
  auto* loading = bar->AddComponent<Slider>();
  // Without its handle the slider serves as a progress bar, here at 40%.
  loading->showHandle = false;
  loading->value = 0.4f;
  GameObject* sw = MakeWidget("Sound", p, {0.5f, 0.5f}, {-135, -56}, {110, 30});
  sw->AddComponent<Toggle>()->isOn = true;
  text(p, "Sound effects", {0.5f, 0.5f}, {10, -56}, {200, 30}, 18, false, style::kText,
       TextAnchor::MiddleLeft);
}

}  // namespace
}  // namespace sw::uitest
