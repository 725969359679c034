// The ad banner against the main menu's layout on the landscape screens players have, from a
// 4:3 tablet to a 2.4:1 phone.
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/Widget.h"
#include "game/flow/MenuFixture.h"
#include "game/flow/Scenes.h"
#include "kits/ads/AdService.h"

namespace sw::game::test {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Everything on screen under go that draws: texts, images, buttons. A dialog's dimming covers
// the whole screen, the banner's strip too; what is on its card counts.
void Drawn(GameObject& go, std::vector<GameObject*>& out) {
  if (!go.activeInHierarchy()) return;
  if (go.GetComponent<Widget>() && go.GetComponent<UIRect>() && !go.GetComponent<Panel>())
    out.push_back(&go);
  for (size_t i = 0; i < go.transform()->childCount(); ++i)
    Drawn(*go.transform()->GetChild(i)->gameObject(), out);
}

class BannerLayout : public MenuTest {
 protected:
  void TearDown() override {
    kits::AdService::ResetForNewRun();
    kits::AdService::SetDisabled(true);
    MenuTest::TearDown();
  }
};

// The title, the tagline and every button show whole below the banner's strip at the top.
TEST_F(BannerLayout, TheBannerCoversNothingOfTheMainMenuAtAnyAspect) {
  struct Aspect {
    int w, h;
  } screens[] = {{1024, 768},  {800, 480},   {1280, 720}, {844, 390},
                 {2340, 1080}, {2400, 1000}, {1920, 800}};
  for (const Aspect& s : screens) {
    SCOPED_TRACE(::testing::Message() << s.w << "x" << s.h);
    NewRun();
    Screen::SetSize(s.w, s.h);
    kits::AdService::SetDisabled(false);
    world_->Get<SceneManager>().LoadNow(scenes::kMainMenu);
    Frames(3);
    GameObject* overlay = kits::AdService::Instance().overlay();
    ASSERT_NE(overlay, nullptr);
    GameObject* banner = overlay->transform()->Find("Banner")->gameObject();
    ASSERT_TRUE(banner->activeInHierarchy()) << "the menu shows a banner";
    const Rect strip = banner->GetComponent<UIRect>()->screenRect();
    ASSERT_GT(strip.height, 0);
    EXPECT_NEAR(strip.yMax(), float(s.h), 0.5f) << "at the top";

    std::vector<GameObject*> drawn;
    Drawn(*world_->Find("/Canvas"), drawn);
    ASSERT_NE(world_->Find("/Canvas/Title"), nullptr);
    EXPECT_GE(drawn.size(), 8u) << "the title, the tagline and the buttons at least";
    for (GameObject* go : drawn)
      EXPECT_FALSE(Overlap(go->GetComponent<UIRect>()->screenRect(), strip)) << go->path();
  }
}

}  // namespace

}  // namespace sw::game::test
