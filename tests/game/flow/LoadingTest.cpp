// What the player sees around a scene load, frame by frame: a probe among the engine's
// services notes what each drawn frame holds and what was last drawn when a switch began.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/nav/Navigation.h"
#include "engine/ui/Slider.h"
#include "game/flow/Scenes.h"

namespace sw::game::testing {
namespace {

struct Seen {
  int scene = -1;
  bool loadingPanel = false;
  float bar = -1;           // the selection screen's loading bar
  bool levelReady = false;  // the mission is set up: started, its content on, briefing up
};

class FrameProbe : public Subsystem {
 public:
  explicit FrameProbe(World& world) : world_(world) {}
  int order() const override { return 1000; }
  void Render() override { drawn.push_back(Look()); }
  void SceneUnloading() override {
    lastDrawnAtSwitch.push_back(drawn.empty() ? Seen{} : drawn.back());
  }
  void SceneLoaded() override { loaded.push_back(world_.Get<SceneManager>().active().buildIndex); }
  void Clear() {
    drawn.clear();
    lastDrawnAtSwitch.clear();
    loaded.clear();
  }

  std::vector<Seen> drawn;
  std::vector<Seen> lastDrawnAtSwitch;
  std::vector<int> loaded;

 private:
  Seen Look() const {
    Seen s;
    if (const auto* scenes = world_.FindSubsystem<SceneManager>())
      s.scene = scenes->active().buildIndex;
    if (const auto* select = world_.FindObjectOfType<LevelSelect>()) {
      s.loadingPanel = select->Load_Screen && select->Load_Screen->activeInHierarchy();
      if (const Slider* bar = select->FillBar.get()) s.bar = bar->value;
    }
    if (const auto* lm = world_.FindObjectOfType<LevelManager>()) {
      const Ref<GameObject>& panel = lm->Game_Elements.LoadingScreen;
      s.loadingPanel = panel && panel->activeInHierarchy();
      const int m = lm->current();
      auto shown = [](const Ref<GameObject>& go) { return go && go->activeSelf(); };
      s.levelReady = m >= 1 && m <= static_cast<int>(lm->Levels.size()) &&
                     shown(lm->Levels[m - 1].LevelObject) &&
                     shown(lm->Game_Elements.Instruction_Panel);
    }
    return s;
  }
  World& world_;
};

class Loading : public LevelFixture {
 protected:
  FrameProbe& probe() { return world_->Get<FrameProbe>(); }
  LevelSelect& OpenSelection() {
    world_->Get<SceneManager>().LoadNow(scenes::kSelection);
    Frames(2);
    auto* select = world_->FindObjectOfType<LevelSelect>();
    EXPECT_NE(select, nullptr);
    return *select;
  }
  int active() { return world_->Get<SceneManager>().active().buildIndex; }
};

// The loading panel is on screen before the switch begins (the long part of a load), a loading
// bar is seen full, and the first frame drawn of a level shows its mission set up.
TEST_F(Loading, ThePanelIsDrawnBeforeTheSwitchAndNoFrameShowsAHalfBuiltLevel) {
  const struct {
    const char* what;
    bool fromSelection;
    std::function<void(LevelSelect*, LevelManager*)> ask;
    int scene;      // loaded next
    bool barShown;  // the selection screen's bar is seen full before the switch
  } cases[] = {
      {"mission chosen", true, [](LevelSelect* s, LevelManager*) { s->PlayLevel(1); },
       scenes::kLevel, true},
      {"retry", false, [](LevelSelect*, LevelManager* l) { l->RetryLevel(); }, scenes::kLevel,
       false},
      {"next mission", false, [](LevelSelect*, LevelManager* l) { l->NextLevel(); }, scenes::kLevel,
       false},
      {"main menu", false, [](LevelSelect*, LevelManager* l) { l->MainMenu(); }, scenes::kMainMenu,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    probe();
    LevelSelect* select = nullptr;
    LevelManager* lm = nullptr;
    if (c.fromSelection) {
      select = &OpenSelection();
    } else {
      lm = &Play(1);
      Frames(1);
    }
    probe().Clear();
    c.ask(select, lm);
    Frames(8);
    const FrameProbe& p = probe();
    ASSERT_EQ(p.loaded, std::vector<int>{c.scene});
    ASSERT_EQ(p.lastDrawnAtSwitch.size(), 1u);
    EXPECT_TRUE(p.lastDrawnAtSwitch[0].loadingPanel);
    if (c.barShown) {
      EXPECT_FLOAT_EQ(p.lastDrawnAtSwitch[0].bar, 1.0f);
    }
    ASSERT_FALSE(p.drawn.empty());
    EXPECT_TRUE(p.drawn[0].loadingPanel) << "the frame that asked shows the panel";
    int levelFrames = 0;
    for (size_t i = 0; i < p.drawn.size(); ++i)
      if (p.drawn[i].scene == scenes::kLevel && !p.drawn[i].loadingPanel) {
        EXPECT_TRUE(p.drawn[i].levelReady) << "drawn frame " << i;
        ++levelFrames;
      }
    EXPECT_EQ(levelFrames > 0, c.scene == scenes::kLevel);
    // Mission 1 has brutes: their mesh is there by the first frame drawn.
    if (c.scene == scenes::kLevel && GameManager::Instance().CurrentLevel == 1) {
      EXPECT_TRUE(world_->Get<Navigation>().hasNavMesh());
    }
  }
}

// The back key during the level's loading: the menu's load replaces the level's, which never
// happens, whether the bar has just started, is climbing, or is seen full (the last frame
// before the switch).
TEST_F(Loading, TheBackKeyDuringTheLevelsLoadingCancelsIt) {
  for (int frame : {0, 1, 2, 3}) {
    SCOPED_TRACE("back key in loading frame " + std::to_string(frame + 1));
    NewWorld();
    LevelSelect& select = OpenSelection();
    probe().Clear();
    select.PlayLevel(1);
    const auto op = select.loading();
    Frames(frame);
    Input::Get().SetKey("escape", true);
    Frames(1);
    Input::Get().SetKey("escape", false);
    Frames(10);
    EXPECT_EQ(probe().loaded, std::vector<int>{scenes::kMainMenu});
    EXPECT_EQ(active(), scenes::kMainMenu);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->error.empty());
  }
}

// The selection screen is gone when the level has loaded; its HideBanner still comes, right
// after the load and before the level's own start.
TEST_F(Loading, TheBannerIsHiddenOnceTheLevelHasLoaded) {
  LevelSelect& select = OpenSelection();
  Log::Capture log;
  select.PlayLevel(1);
  Frames(8);
  ASSERT_EQ(active(), scenes::kLevel);
  std::vector<std::string> afterLoad;
  bool loaded = false;
  for (const Log::Line& line : log.lines()) {
    if (line.text.find("scene level loaded") != std::string::npos) loaded = true;
    if (loaded && line.text.rfind("AdService: ", 0) == 0) afterLoad.push_back(line.text);
  }
  ASSERT_FALSE(afterLoad.empty());
  EXPECT_EQ(afterLoad[0], "AdService: HideBanner()");
}

}  // namespace
}  // namespace sw::game::testing
