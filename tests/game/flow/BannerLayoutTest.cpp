// The ad banner against the menus' layout on the landscape screens players have, from a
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

// Every title, text and button of the menus shows whole below the banner's strip at the top.
TEST_F(BannerLayout, TheBannerCoversNothingOfTheMenusAtAnyAspect) {
  struct Aspect {
    int w, h;
  } screens[] = {{1024, 768},  {800, 480},   {1280, 720}, {844, 390},
                 {2340, 1080}, {2400, 1000}, {1920, 800}};
  struct Page {
    int scene;
    const char* shown;   // the page under /Canvas shown, or null for the scene as it opens
    const char* hidden;  // the one it replaces
    size_t atLeast;      // of what it draws
  } pages[] = {{scenes::kMainMenu, nullptr, nullptr, 8},
               {scenes::kSelection, "Heroes", "Missions", 8},
               {scenes::kSelection, "Missions", "Heroes", 12}};
  for (const Page& page : pages)
    for (const Aspect& s : screens) {
      SCOPED_TRACE(::testing::Message()
                   << "scene " << page.scene << " " << (page.shown ? page.shown : "") << " " << s.w
                   << "x" << s.h);
      NewRun();
      Screen::SetSize(s.w, s.h);
      kits::AdService::SetDisabled(false);
      // The main menu puts the banner up; the selection keeps it, as a player comes to it.
      world_->Get<SceneManager>().LoadNow(scenes::kMainMenu);
      Frames(2);
      if (page.scene != scenes::kMainMenu) {
        world_->Get<SceneManager>().LoadNow(page.scene);
        Frames(2);
      }
      GameObject* canvas = world_->Find("/Canvas");
      ASSERT_NE(canvas, nullptr);
      GameObject* shown = canvas;
      if (page.shown) {
        Transform* hidden = canvas->transform()->Find(page.hidden);
        Transform* wanted = canvas->transform()->Find(page.shown);
        ASSERT_TRUE(hidden && wanted);
        hidden->gameObject()->SetActive(false);
        wanted->gameObject()->SetActive(true);
        shown = wanted->gameObject();
      }
      Frames(2);
      GameObject* overlay = kits::AdService::Instance().overlay();
      ASSERT_NE(overlay, nullptr);
      GameObject* banner = overlay->transform()->Find("Banner")->gameObject();
      ASSERT_TRUE(banner->activeInHierarchy()) << "the menus show a banner";
      const Rect strip = banner->GetComponent<UIRect>()->screenRect();
      ASSERT_GT(strip.height, 0);
      EXPECT_NEAR(strip.yMax(), float(s.h), 0.5f) << "at the top";

      std::vector<GameObject*> drawn;
      Drawn(*shown, drawn);
      EXPECT_GE(drawn.size(), page.atLeast) << "titles, texts and buttons at least";
      for (GameObject* go : drawn)
        EXPECT_FALSE(go->GetComponent<UIRect>()->screenRect().Overlaps(strip)) << go->path();
    }
}

}  // namespace

}  // namespace sw::game::test
