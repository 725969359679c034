// Canvas scaling and widget rectangles on different screens.
#include <cctype>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "UIFixture.h"

namespace sw::uitest {
namespace {

// Checks the layout arithmetic without reading back a picture: anchors, pivot, offset and size go
// in, a rectangle in screen pixels comes out. Each table row becomes a test that sets screen and
// canvas, overwrites a widget's layout fields, runs a frame and compares the result with numbers
// worked out by hand. A separate test covers a widget nested in another. Layout happens during the
// frame, so rectangles are read only after Step.
struct LayoutCase {
  const char* what;
  int screenW, screenH;
  float match;
  Vector2 anchorMin, anchorMax, pivot, position, size;
  Rect expected;  // [screen px, origin bottom-left]
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.what;
}

class Layout : public UITest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layout, RectangleOnScreen) {
  const LayoutCase& c = GetParam();
  Screen::SetSize(c.screenW, c.screenH);
  canvas->matchWidthOrHeight = c.match;
  GameObject* go = MakeWidget("W", nullptr, {0, 0}, {0, 0}, {0, 0});
  auto* r = go->GetComponent<UIRect>();
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  r->anchoredPosition = c.position;
  // sizeDelta is added to the span between the anchors. Stretched over 800 x 480 with {-40, -20}
  // it gives 760 x 460, and the centred pivot splits the difference into insets of 20 and 10.
  r->sizeDelta = c.size;
  Step();
  const Rect got = r->screenRect();
  EXPECT_NEAR(got.x, c.expected.x, 0.01f) << c.what;
  EXPECT_NEAR(got.y, c.expected.y, 0.01f) << c.what;
  EXPECT_NEAR(got.width, c.expected.width, 0.01f) << c.what;
  EXPECT_NEAR(got.height, c.expected.height, 0.01f) << c.what;
}

// 1920 x 1080: width scale 2.4, height scale 2.25, halfway in log space sqrt(2.4 * 2.25).
const float kMid = std::sqrt(2.4f * 2.25f);

// clang-format off
const LayoutCase kCases[] = {
  // what, screen, match, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, expected
  {"centred, reference screen", 800, 480, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
   {200, 100}, {300, 190, 200, 100}},
  {"bottom-left corner", 800, 480, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 40},
   {10, 20, 50, 40}},
  {"top-right corner, pivot top-right", 800, 480, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -10},
   {100, 50}, {690, 420, 100, 50}},
  {"stretched with insets", 800, 480, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
   {20, 10, 760, 460}},
  {"centred, full HD, match width", 1920, 1080, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
   {0, 0}, {200, 100}, {720, 420, 480, 240}},
  {"centred, full HD, match height", 1920, 1080, 1, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
   {0, 0}, {200, 100}, {735, 427.5f, 450, 225}},
  {"offset, full HD, halfway", 1920, 1080, 0.5f, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
   {100, 0}, {100, 100}, {960 + 100 * kMid - 50 * kMid, 540 - 50 * kMid, 100 * kMid, 100 * kMid}},
  {"top bar, full HD", 1920, 1080, 0, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60},
   {0, 1080 - 144, 1920, 144}},
  {"bottom-right button, full HD", 1920, 1080, 0, {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {120, 80},
   {1920 - 48 - 288, 48, 288, 192}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& param) {
                           // Test names may hold only letters and digits here, so "top bar, full
                           // HD" becomes "topbarfullHD". Descriptions must still differ once
                           // stripped, since duplicate names are rejected.
                           std::string name;
                           for (const char* p = param.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST_F(UITest, ChildRectanglesNestInTheirParents) {
  GameObject* panel = MakeWidget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
  GameObject* child = MakeWidget("Close", panel->transform(), {1, 1}, {0, 0}, {40, 40});
  // Exactly twice the 800 x 480 reference on both axes, so the scale is 2 whatever the canvas's
  // match value.
  Screen::SetSize(1600, 960);
  Step();
  const Rect r = child->GetComponent<UIRect>()->screenRect();
  // The panel spans (400..1200, 280..680); the child sits centred on its top-right corner.
  EXPECT_FLOAT_EQ(r.x, 1200 - 40);
  EXPECT_FLOAT_EQ(r.y, 680 - 40);
  EXPECT_FLOAT_EQ(r.width, 80);
}

}  // namespace
}  // namespace sw::uitest
