/*
 * Runs the menu components frame by frame against a saved store in a temp folder and recorded
 * application services, then checks panels, stored keys, opened pages and the active scene. Small
 * builders make a rating prompt, a selection screen or an exit dialog in the world, while other
 * tests load the real scenes by build index, where 1 is the main menu and 2 the selection screen.
 * A component's fields are wired before the first frame, because its start work runs then. A new
 * run replaces the world but keeps the store, so pointers taken earlier must be fetched again. The
 * last tests read the scene files as JSON, check link encoding and spoil the store on disk.
 */
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/flow/ExitDialog.h"
#include "game/flow/GameManager.h"
#include "game/flow/HideMouse.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/LoadScene.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MenuFixture.h"
#include "game/flow/MyAddScript.h"
#include "game/flow/Preferences.h"
#include "game/flow/PrivacyPolicy.h"
#include "game/flow/RatingDialog.h"
#include "kits/ads/AdService.h"

namespace sw::game::test {

namespace {

// One start of the main menu's rating component on the saved store; whether it prompted.
struct RatingRun {
  // Both pointers belong to the world that made them and dangle once NewRun replaces it.
  GameObject* prompt = nullptr;
  RatingDialog* rating = nullptr;
};

// Only builds and wires the objects. The count and the decision to prompt come with the
// component's start, so the caller must run a frame before looking at the prompt.
RatingRun StartRating(World& world) {
  RatingRun r;
  GameObject* go = world.CreateObject("Rating");
  r.prompt = world.CreateObject("RateUsDilog", go->transform());
  r.rating = go->AddComponent<RatingDialog>();
  r.rating->RateUsDilog = r.prompt;
  return r;
}

}  // namespace

// Simulates a chain of app starts. A round lasts `gap` starts, the prompt must show on the last of
// them only, and the answer given there decides the length of the next round.
TEST_F(MenuTest, RatingPromptComesAtExactCountsPerAnswer) {
  // Each answer sets how many starts later the prompt comes back.
  struct Case {
    const char* answer;
    int gap;
  };
  // A row's answer is given at the end of the row before it. So the first prompt comes on start 3,
  // "later" brings it back 3 starts on, at start 6, and "no" 6 starts after that, at start 12.
  const Case cases[] = {{nullptr, 3}, {"later", 3}, {"no", 6}, {"yes", 10}, {"later", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "no answer stored");
    for (int start = 1; start <= c.gap; ++start) {
      // The world goes away here and the saved count stays, which is what makes this a later start
      // of the same installation.
      NewRun();
      RatingRun r = StartRating(*world_);
      Frames(1);
      ASSERT_EQ(r.prompt->activeSelf(), start == c.gap) << "start " << start;
      if (start == c.gap) {
        // Showing the prompt restarts the count. The fallback of -1 tells a stored 0 from a
        // missing key.
        EXPECT_EQ(store().GetInt("NO_OF_TIMES_PLAYED", -1), 0);
        // `c` refers into the array, so the next address is the next row, or the end after the
        // last one. It is compared with the end before it is read, and the last prompt stays
        // unanswered.
        const Case* next = &c + 1;
        if (next != std::end(cases)) {
          r.rating->eventHandler(next->answer);
          EXPECT_FALSE(r.prompt->activeSelf());
        }
      }
    }
  }
}

TEST_F(MenuTest, RatingYesOpensTheStorePageWithTheEncodedIdentifier) {
  RatingRun r = StartRating(*world_);
  Frames(1);
  // The space and the ampersand are there to be escaped: a raw "&" would cut the id short and
  // begin another query parameter.
  Application::SetIdentifier("com.storm wing&co");
  r.rating->eventHandler("yes");
  ASSERT_EQ(app().openedUrls.size(), 1u);
  EXPECT_EQ(app().openedUrls[0], MenuSettings::Get().storeDetailsUrl + "?id=com.storm%20wing%26co");
  EXPECT_EQ(store().GetInt("RATING_RESPONSE", 0), RatingDialog::RATING_RESPONSE_RATEUS);
}

// The prompt depends on the count being equal to its mark, not on having reached it. A count
// already beyond the mark just goes on growing.
TEST_F(MenuTest, RatingCountPastItsMarkNeverPrompts) {
  store().SetInt("NO_OF_TIMES_PLAYED", 7);  // past the 6 of "no"
  store().SetInt("RATING_RESPONSE", RatingDialog::RATING_RESPONSE_NO);
  for (int start = 0; start < 20; ++start) {
    // The two values set above have to come back from the store in the new run, or the count would
    // begin from 0 and prompt on start 6.
    NewRun();
    RatingRun r = StartRating(*world_);
    Frames(1);
    ASSERT_FALSE(r.prompt->activeSelf()) << "start " << start;
  }
  // 7 plus one for each of the 20 starts. A prompt on the way would have put the count back to 0.
  EXPECT_EQ(store().GetInt("NO_OF_TIMES_PLAYED", 0), 27);
}

TEST_F(MenuTest, UnknownRatingTagsDoNothing) {
  RatingRun r = StartRating(*world_);
  Frames(1);
  // One start is short of the 3 needed for a prompt, so it is opened directly. An unknown tag can
  // then be seen to leave it open.
  r.rating->showDilaog();
  // Tags are matched exactly, so a capital letter or a trailing space makes a known answer
  // unknown.
  for (const char* tag : {"", "Yes", "NO", "later ", "rate"}) {
    r.rating->eventHandler(tag);
    EXPECT_TRUE(r.prompt->activeSelf()) << '"' << tag << '"';
  }
  EXPECT_FALSE(store().HasKey("RATING_RESPONSE"));
  EXPECT_TRUE(app().openedUrls.empty());
}

namespace {
// Handles to the parts of a hand-built selection screen. The world owns the objects, so the struct
// is good only until the next run or scene load.
struct SelectScreen {
  LevelSelect* select = nullptr;
  std::vector<Button*> buttons;
  GameObject *heroes = nullptr, *missions = nullptr, *loading = nullptr;
  Slider* bar = nullptr;
};

// Builds the least that LevelSelect needs. The component sits on the root, which stays active
// while the panels below it are switched. `Locked` and the buttons must be set before the first
// frame, when the missions are opened or barred.
SelectScreen MakeSelect(World& world, bool locked, int missions) {
  SelectScreen s;
  GameObject* root = world.CreateObject("Select");
  s.heroes = world.CreateObject("Heroes", root->transform());
  s.missions = world.CreateObject("Missions", root->transform());
  s.loading = world.CreateObject("Loading", root->transform());
  // Both panels begin hidden, so finding one active later shows that LevelSelect opened it.
  s.missions->SetActive(false);
  s.loading->SetActive(false);
  s.bar = world.CreateObject("Bar", s.loading->transform())->AddComponent<Slider>();
  s.select = root->AddComponent<LevelSelect>();
  s.select->Locked = locked;
  s.select->characterSelection = s.heroes;
  s.select->levelSelection = s.missions;
  s.select->Load_Screen = s.loading;
  s.select->FillBar = s.bar;
  for (int i = 0; i < missions; ++i) {
    s.buttons.push_back(
        world.CreateObject("Mission" + std::to_string(i + 1), s.missions->transform())
            ->AddComponent<Button>());
    s.select->LevelButtons.push_back(s.buttons.back());
  }
  return s;
}

// One flag per button in mission order, so a whole row is compared at once and a failure prints
// the full pattern.
std::vector<bool> Interactable(const SelectScreen& s) {
  std::vector<bool> out;
  for (Button* b : s.buttons) out.push_back(b->interactable);
  return out;
}
}  // namespace

TEST_F(MenuTest, LockedMissionsFollowTheSavedProgress) {
  {
    // With nothing saved, the first mission alone is open, otherwise a new player could not begin.
    SelectScreen s = MakeSelect(*world_, true, 4);
    Frames(1);
    EXPECT_EQ(Interactable(s), (std::vector<bool>{true, false, false, false}));
  }
  NewRun();
  {
    // With `Locked` off the saved progress plays no part: the store is as empty as before, yet the
    // four missions are open.
    SelectScreen s = MakeSelect(*world_, false, 4);
    Frames(1);
    EXPECT_EQ(Interactable(s), (std::vector<bool>{true, true, true, true}));
  }
  NewRun();
  // Progress 3 opens missions 1 to 3 and leaves the fourth barred. The second NewRun makes the
  // screen read the value from the store and not from what the earlier run held in memory.
  Preferences::Instance().SetLevel(3);
  NewRun();
  {
    SelectScreen s = MakeSelect(*world_, true, 4);
    Frames(1);
    EXPECT_EQ(Interactable(s), (std::vector<bool>{true, true, true, false}));
  }
}

TEST_F(MenuTest, HeroThenMissionPanels) {
  SelectScreen s = MakeSelect(*world_, true, 2);
  Frames(1);
  s.select->LevelSelection(2);
  EXPECT_EQ(LevelSelect::selectedCharacter, 2);
  EXPECT_FALSE(s.heroes->activeSelf());
  EXPECT_TRUE(s.missions->activeSelf());
  // Going back only swaps the panels. The chosen hero is a static value and is kept until another
  // card is picked.
  s.select->LevelSelectionBack();
  EXPECT_TRUE(s.heroes->activeSelf());
  EXPECT_FALSE(s.missions->activeSelf());
  EXPECT_EQ(LevelSelect::selectedCharacter, 2);
}

// PlayLevel records the mission and shows the panel at once, but the load operation exists only
// after the next frame. That is why a frame runs before `loading()` is used.
TEST_F(MenuTest, PlayLevelStartsTheLoadAndTheBarJumpsToFullAtNinetyPercent) {
  SelectScreen s = MakeSelect(*world_, false, 3);
  Frames(1);
  s.select->PlayLevel(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
  EXPECT_TRUE(s.loading->activeSelf());
  Frames(1);  // the loading sequence asks for the level scene
  ASSERT_TRUE(s.select->loading());
  // Unless held, the load would go on to switch scenes and take the selection screen with it,
  // leaving `s.select` and `s.bar` dangling in the loop below.
  s.select->loading()->allowSceneActivation = false;  // hold the load at 90 %
  std::vector<float> bar;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    bar.push_back(s.bar->value);
  }
  // The bar reads the progress of the frame before; once it reports 0.9 it shows full.
  EXPECT_FLOAT_EQ(s.select->loading()->progress, 0.9f);
  // The first reading must still lie below 0.9. If the bar were full at once, the later checks
  // would pass without its having climbed.
  EXPECT_LT(bar[0], 0.9f);
  EXPECT_FLOAT_EQ(bar.back(), 1.0f);
  // The bar may stand still between frames but must not move backwards.
  for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]);
}

TEST_F(MenuTest, SelectionBackKeyAsksForTheMenuWhileHeld) {
  auto& scenes = world_->Get<SceneManager>();
  scenes.LoadNow(2);
  Frames(1);
  Input::Get().SetKey("escape", true);
  Frames(2);  // the frame that asks is drawn, the menu loads as the next one begins
  EXPECT_EQ(scenes.active().buildIndex, 1);
}

// A tap of the back key quicker than a frame (down and up between two polls) still acts.
TEST_F(MenuTest, ABackKeyTapWithinOneFrameActs) {
  auto& scenes = world_->Get<SceneManager>();
  // Both key changes happen with no frame between them, so the key is already up when the frame
  // runs. Only a remembered press can report it; asking whether the key is down would miss the
  // tap.
  auto tap = [] {
    Input::Get().SetKey("escape", true);
    Input::Get().SetKey("escape", false);
  };
  scenes.LoadNow(1);
  Frames(1);
  auto* menu = world_->FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  tap();
  Frames(1);
  EXPECT_TRUE(menu->ExitDialog->activeSelf()) << "the main menu's exit dialog";
  scenes.LoadNow(2);
  // The new screen needs a frame to start before the tap, so that the tap is clearly made on this
  // screen.
  Frames(1);
  tap();
  Frames(2);
  EXPECT_EQ(scenes.active().buildIndex, 1) << "the selection screen goes back";
}

// Escape held a little too long on the selection screen takes the player back to the main
// menu, and that is all: the menu does not also see it and open its exit dialog. Only a new
// press does.
TEST_F(MenuTest, AKeyHeldThroughASceneLoadDoesNotActInTheNewScene) {
  auto& scenes = world_->Get<SceneManager>();
  scenes.LoadNow(2);
  Frames(1);
  Input::Get().SetKey("escape", true);
  // Two frames are enough for the switch to the menu. The other six give the menu time to react
  // wrongly to the key that is still down.
  Frames(8);
  ASSERT_EQ(scenes.active().buildIndex, 1);
  auto* menu = world_->FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  GameObject* dialog = menu->ExitDialog.get();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->activeSelf());
  // The release must not act either. Only after it can the next key-down count as a new press.
  Input::Get().SetKey("escape", false);
  Frames(1);
  EXPECT_FALSE(dialog->activeSelf());
  Input::Get().SetKey("escape", true);
  Frames(1);
  EXPECT_TRUE(dialog->activeSelf());
}

// A double tap: the first tap opens the next screen, whose button lies under the finger.
// Its second tap, a tenth to a quarter of a second later, clicks nothing there; a tap a moment
// later is the player's own and does. Both screens the menus lead through: Play then the first
// hero card, a hero card then the first mission.
TEST_F(MenuTest, TheSecondTapOfADoubleTapDoesNotClickTheNextScreen) {
  auto& scenes = world_->Get<SceneManager>();
  // A player who has rated: no rating dialog over the menu on its later starts.
  store().SetInt(RatingDialog::PREF_RATING_RESPONSE, RatingDialog::RATING_RESPONSE_RATEUS);
  // A missing object is reported with its path and gives an empty rectangle, so the test fails
  // with a message instead of following a null pointer.
  auto rectOf = [&](const char* path) {
    GameObject* go = world_->Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? go->GetComponent<UIRect>()->screenRect() : Rect();
  };
  // Returns the middle of the area the two buttons share, a point that hits either of them. Spans
  // of 100 to 300 and 200 to 400 share 200 to 300 and give 250.
  auto overlap = [](const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    EXPECT_TRUE(x0 < x1 && y0 < y1) << "the next button lies under the first";
    return Vector2{(x0 + x1) / 2, (y0 + y1) / 2};
  };
  // Looked up anew on each call, because a scene load replaces the LevelSelect and its panel.
  auto missionsPanel = [&] {
    return world_->FindObjectOfType<LevelSelect>()->levelSelection.get();
  };

  // Where the buttons lie: Play on the menu; the first hero card and, with its panel open, the
  // first mission on the selection screen.
  scenes.LoadNow(1);
  Frames(2);
  const Rect play = rectOf("/Canvas/Buttons/Play");
  scenes.LoadNow(2);
  Frames(2);
  const Rect hero = rectOf("/Canvas/Heroes/Hero1");
  // The panel is opened by hand and given a frame, so that the button's place is read as the
  // player would see it.
  missionsPanel()->SetActive(true);
  Frames(1);
  const Rect mission = world_->FindObjectOfType<LevelSelect>()
                           ->LevelButtons.at(0)
                           ->GetComponent<UIRect>()
                           ->screenRect();

  // `finger` stays put for both taps. The two checks run after the second tap, so `firstTookIt`
  // must name something that the second tap does not undo.
  struct Screen {
    const char* what;
    int scene;
    Vector2 finger;
    std::function<bool()> firstTookIt, secondTookIt;
  };
  // The evidence for a click is what it leads to: a hero card opens the missions panel, a mission
  // starts a load.
  const Screen screens[] = {
      {"Play, then hero card 1", 1, overlap(play, hero),
       [&] { return scenes.active().buildIndex == 2; },
       [&] { return scenes.active().buildIndex == 2 && missionsPanel()->activeSelf(); }},
      {"hero card 1, then mission 1", 2, overlap(hero, mission),
       [&] { return missionsPanel()->activeSelf(); },
       [&] { return world_->FindObjectOfType<LevelSelect>()->loading() != nullptr; }},
  };
  struct Case {
    int intervalMs;  // from the first press to the second
    bool secondClicks;
  };
  // At 60 frames per second the second press falls on frame 6, 15 or 24, counted from the first
  // press.
  const Case cases[] = {{100, false}, {250, false}, {400, true}};
  constexpr int kHoldFrames = 3;  // a tap is down for about 50 ms
  for (const Screen& screen : screens)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(screen.what) + ", " + std::to_string(c.intervalMs) + " ms");
      scenes.LoadNow(screen.scene);
      // Half a second of idle frames, longer than the 400 ms after which a tap must work, keeps
      // this load's own waiting time from swallowing the first tap.
      Frames(30);
      Input::Get().SetPointer(screen.finger);
      const int second = c.intervalMs * 60 / 1000;  // frames at 60 per second
      // For 100 ms the button is down in frames 0 to 2, up in 3 to 5 and down again in 6 to 8. The
      // release after the loop ends the second tap.
      for (int frame = 0; frame < second + kHoldFrames; ++frame) {
        Input::Get().SetMouseButton(0, frame < kHoldFrames || frame >= second);
        Frames(1);
      }
      Input::Get().SetMouseButton(0, false);
      // Enough frames for the release to act and for a load to be asked for, but few enough that
      // LevelSelect is still there when `secondTookIt` reads its `loading()`.
      Frames(2);
      EXPECT_TRUE(screen.firstTookIt());
      EXPECT_EQ(screen.secondTookIt(), c.secondClicks);
    }
}

// The back key while a full-screen ad shows belongs to the ad: it closes the ad once its close
// button is up, and the screen below sees nothing of that press, held or not (no exit dialog
// on the menu, no way back from the hero screen). A new press acts there again.
TEST_F(MenuTest, TheBackKeyClosesAShowingAdAndDoesNothingElse) {
  using kits::AdService;
  struct Case {
    int scene;
    int adShownFor;  // [s] before the key goes down
    bool closes;
  };
  // One second is before the close button is up and four seconds is after. The selection screen is
  // tried as well because its back key acts by changing scenes, not by opening a dialog.
  const Case cases[] = {{1, 1, false}, {1, 4, true}, {2, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene) + ", " + std::to_string(c.adShownFor) + " s");
    NewRun();
    store().SetInt(RatingDialog::PREF_RATING_RESPONSE, RatingDialog::RATING_RESPONSE_RATEUS);
    AdService::SetDisabled(false);
    AdService& ads = AdService::Instance();
    ads.settings().fillRate = 1;
    auto& scenes = world_->Get<SceneManager>();
    scenes.LoadNow(c.scene);
    ads.Initialize();
    // The load time is in seconds and is turned into frames, with ten to spare. A load time of 1.5
    // would give 100 frames. Shown any earlier, the ad might not have arrived.
    Frames(static_cast<int>(ads.settings().loadTime * 60) + 10);
    ads.ShowInterstitial();
    ASSERT_EQ(ads.showing(), AdService::Showing::Interstitial);
    Frames(c.adShownFor * 60);
    // Tells whether the screen under the ad reacted: the selection screen by leaving its scene,
    // the menu by opening its exit dialog.
    auto screenActed = [&] {
      if (c.scene == 2) return scenes.active().buildIndex != 2;
      auto* menu = world_->FindObjectOfType<MainMenu>();
      return menu && menu->ExitDialog.get() && menu->ExitDialog->activeSelf();
    };
    auto back = [&](bool down, int frames) {
      Input::Get().SetKey("escape", down);
      Frames(frames);
    };
    // The key stays down well after the ad has closed, so a screen that looked at the held key,
    // and not at a new press, would be caught acting.
    back(true, 10);  // held a while
    EXPECT_EQ(ads.showing() == AdService::Showing::None, c.closes);
    EXPECT_FALSE(screenActed());
    back(false, 2);
    EXPECT_FALSE(screenActed());
    // Where the ad is still up it goes on covering the screen, so a further press would prove
    // nothing about the screen.
    if (c.closes) {
      // Three frames, because the selection screen needs one to ask for the menu and another for
      // the load to happen.
      back(true, 3);
      EXPECT_TRUE(screenActed()) << "a press of its own";
      back(false, 1);
    }
  }
  // The ad service's state outlives this test's world, so it is reset and switched off again for
  // the tests that follow.
  AdService::ResetForNewRun();
  AdService::SetDisabled(true);
}

namespace {
// The dialog is inactive before its component is added, so the test's first SetActive(true) is its
// first opening. `ads` may be at most 4, the number of texture names below.
ExitDialog* MakeExitDialog(World& world, int ads) {
  GameObject* dialog = world.CreateObject("ExitDialog");
  dialog->SetActive(false);
  Image* image = world.CreateObject("Ad", dialog->transform())->AddComponent<Image>();
  auto* exit = dialog->AddComponent<ExitDialog>();
  exit->_adsImage = image;
  const char* textures[] = {"white", "circle", "bar_fill", "radar_back"};
  for (int i = 0; i < ads; ++i)
    exit->adsArray.push_back(
        Ads{Texture::Generate(textures[i]), "https://games.example.com/" + std::to_string(i)});
  return exit;
}
}  // namespace

TEST_F(MenuTest, ExitDialogDrawsAHouseAdEachTimeItOpens) {
  ExitDialog* exit = MakeExitDialog(*world_, 4);
  std::set<int> seen;
  // If the draws are even and independent, the chance that 40 openings miss one of the 4 ads is
  // about 4 × 0.75^40, or 0.00004.
  for (int open = 0; open < 40; ++open) {
    exit->gameObject()->SetActive(true);
    // No frame has run since the dialog opened, so the ad must be drawn as part of the activation
    // itself.
    const int i = exit->current();
    ASSERT_GE(i, 0);
    ASSERT_LT(i, 4);
    seen.insert(i);
    EXPECT_EQ(exit->_adsImage->texture, exit->adsArray[i]._image);
    exit->OnAdsButtonClick();
    ASSERT_FALSE(app().openedUrls.empty());
    EXPECT_EQ(app().openedUrls.back(), exit->adsArray[i]._url);
    // Only a change from inactive to active counts as an opening, so the dialog has to be closed
    // before the next round.
    exit->gameObject()->SetActive(false);
  }
  EXPECT_EQ(seen.size(), 4u);
}

// An empty list must be tolerated both when the dialog opens, with no ad to draw, and when its
// button is clicked.
TEST_F(MenuTest, ExitDialogWithoutAdsOpensNothing) {
  ExitDialog* exit = MakeExitDialog(*world_, 0);
  exit->gameObject()->SetActive(true);
  exit->OnAdsButtonClick();
  EXPECT_TRUE(app().openedUrls.empty());
}

TEST_F(MenuTest, MainMenuGrantsConsentAndItsBackKeyOpensTheExitDialog) {
  EXPECT_FALSE(kits::AdService::Instance().HasConsentChoice());
  // Time is frozen first, so that the scale of 1 seen below can only have been set by the menu's
  // start.
  Time::SetTimeScale(0);
  GameObject* dialog = world_->CreateObject("ExitDialog");
  dialog->SetActive(false);
  auto* menu = world_->CreateObject("Menu")->AddComponent<MainMenu>();
  menu->ExitDialog = dialog;
  Frames(1);
  EXPECT_TRUE(kits::AdService::Instance().HasConsentChoice());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_FALSE(dialog->activeSelf());
  Input::Get().SetKey("escape", true);
  Frames(1);
  EXPECT_TRUE(dialog->activeSelf());
  menu->MoreFunBtn();
  ASSERT_EQ(app().openedUrls.size(), 1u);
  EXPECT_EQ(app().openedUrls[0], MenuSettings::Get().moreGamesUrl);
  // The comparison above would also pass if both addresses were empty, so the setting itself must
  // be filled in.
  EXPECT_FALSE(app().openedUrls[0].empty());
}

TEST_F(MenuTest, MenuMusicPlaysAfterLeavingAPausedLevel) {
  // The level's pause panel leaves game time frozen and the global audio pause on.
  Time::SetTimeScale(0);
  // The pause flag and the time scale are global and survive the scene load. The menu has to clear
  // them itself or its music would stay silent.
  AudioListener::SetPause(true);
  world_->Get<SceneManager>().LoadNow(1);
  Frames(1);
  AudioSource* music = nullptr;
  for (AudioSource* s : world_->FindObjectsOfType<AudioSource>())
    if (s->category == "music") music = s;
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MenuTest, AcceptingThePrivacyNoticeStoresItAndLoadsTheNextScene) {
  // The start scene's own notice, and one placed in the main menu: "next" is relative.
  for (int from : {0, 1}) {
    SCOPED_TRACE(from);
    NewRun();
    auto& scenes = world_->Get<SceneManager>();
    scenes.LoadNow(from);
    auto* pp = world_->FindObjectOfType<PrivacyPolicy>();
    // A scene without a notice of its own gets one here, and the frame after it lets the component
    // start.
    if (!pp) pp = world_->CreateObject("Notice")->AddComponent<PrivacyPolicy>();
    Frames(1);
    pp->onAccept();
    EXPECT_FALSE(pp->gameObject()->activeSelf());
    EXPECT_EQ(store().GetInt(PrivacyPolicy::kAcceptedKey, 0), 1);
    Frames(2);  // asked between frames: one frame is drawn first
    EXPECT_EQ(scenes.active().buildIndex, from + 1);
  }
}

TEST_F(MenuTest, DirectLoaderGoesToTheMenuByNameAndHideMouseLocksTheCursor) {
  auto& scenes = world_->Get<SceneManager>();
  // Begins away from the menu, so that ending in scene 1 can only be the loader's doing.
  scenes.LoadNow(2);
  GameObject* go = world_->CreateObject("Start");
  go->AddComponent<LoadScene>();
  go->AddComponent<HideMouse>();
  Frames(2);
  EXPECT_EQ(scenes.active().buildIndex, 1);
  // The cursor state is kept by the application services, so it is still there after the scene
  // load has removed the object that set it.
  EXPECT_FALSE(app().cursorVisible);
  EXPECT_TRUE(app().cursorLocked);
}

TEST_F(MenuTest, PolicyButtonOpensThePageOnlyForABrand) {
  struct Case {
    bool vellam, drossik, punteo;
    bool opens;
  };
  // One flag is enough to open the page, and the notice closes even when there is none to open.
  for (const Case& c : {Case{false, false, false, false}, Case{true, false, false, true},
                        Case{false, true, false, true}, Case{false, false, true, true}}) {
    NewRun();
    auto* pp = world_->CreateObject("Notice")->AddComponent<PrivacyPolicy>();
    pp->vellam = c.vellam;
    pp->drossik = c.drossik;
    pp->punteo = c.punteo;
    pp->PP();
    EXPECT_FALSE(pp->gameObject()->activeSelf());
    ASSERT_EQ(app().openedUrls.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_EQ(app().openedUrls[0], MenuSettings::Get().privacyPolicyUrl);
    }
  }
  // The store is shared by the four runs, so this one check covers them: reading the policy does
  // not count as accepting it.
  EXPECT_FALSE(store().HasKey(PrivacyPolicy::kAcceptedKey));
}

TEST_F(MenuTest, RewardIsLoggedOnlyWhenTheVideoWasWatched) {
  kits::AdService::SetDisabled(false);
  kits::AdService& service = kits::AdService::Instance();
  auto* ads = world_->CreateObject("Ads")->AddComponent<MyAddScript>();
  Frames(1);  // consent, then Initialize
  ASSERT_TRUE(service.initialized());
  struct Case {
    const char* name;
    float watched;  // [s] of the video before the player acts
    bool skip;
    size_t rewards;
  };
  const float length = service.settings().rewardedLength;
  // The first case skips at exactly `skipDelay`, the earliest moment allowed, and earns nothing.
  // The second plays the full length and is closed, which earns one reward.
  for (const Case& c : {Case{"skipped", service.settings().skipDelay, true, 0},
                        Case{"watched to the end", length, false, 1}}) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a reward logged in one is not counted in the next.
    Log::Capture log;
    ads->ShowRewardedVideo();
    ASSERT_EQ(service.showing(), kits::AdService::Showing::Rewarded);
    // Moves the service's clock directly, so the video's length passes in one step without running
    // frames.
    service.Tick(c.watched);
    if (c.skip)
      service.Skip();
    else
      service.Close();
    EXPECT_EQ(service.showing(), kits::AdService::Showing::None);
    EXPECT_EQ(log.Count("Reward Given"), c.rewards);
  }
  kits::AdService::SetDisabled(true);
}

TEST(MenuScenes, SelectionCardsFollowTheLevelScenesHeroesAndMissions) {
  using nlohmann::json;
  // The last two arguments make a malformed file throw, which fails the test, and let the scene
  // files contain comments.
  auto read = [](const char* file) {
    std::ifstream in(Assets::DataPath(file));
    return json::parse(in, nullptr, true, true);
  };
  // The first component of a type anywhere in a scene, and an object by its path.
  std::function<const json*(const json&, const std::string&)> component =
      [&](const json& objects, const std::string& type) -> const json* {
    // Depth first, with an object's own components before its children. The result points into the
    // document passed in, which must outlive it.
    for (const json& o : objects) {
      if (o.contains("components"))
        for (const json& c : o["components"])
          if (c.value("type", "") == type) return &c;
      if (o.contains("children"))
        if (const json* c = component(o["children"], type)) return c;
    }
    return nullptr;
  };
  // Walks the path one name at a time: "/Canvas/Heroes/Hero1" goes through three levels. The path
  // must begin with a slash, since its first character is dropped, and a name that is not found
  // ends the walk with null.
  auto object = [](const json& objects, const std::string& path) -> const json* {
    const json* list = &objects;
    const json* found = nullptr;
    std::stringstream parts(path.substr(1));
    for (std::string part; std::getline(parts, part, '/');) {
      found = nullptr;
      // There is no break, so the last of several siblings with the same name wins.
      for (const json& o : *list)
        if (o.value("name", "") == part) found = &o;
      if (!found) return nullptr;
      // Stands in for the children of an object that has none, so the next name finds nothing. It
      // is static because `list` keeps its address after this block.
      static const json none = json::array();
      list = found->contains("children") ? &(*found)["children"] : &none;
    }
    return found;
  };
  auto part = [](const json& o, const char* type) -> json {
    if (o.contains("components"))
      for (const json& c : o["components"])
        if (c.value("type", "") == type) return c;
    return {};
  };
  // Gives a copy of the first click handler, because `part` returns a temporary. An object without
  // a Button makes `at(0)` throw, which fails the test.
  auto click = [&](const json& o) { return part(o, "Button")["onClick"].at(0); };

  const json level = read("scenes/level.json")["objects"];
  const json select = read("scenes/select.json")["objects"];
  const json* spawner = component(level, "SpawnPrefabs");
  const json* levels = component(level, "LevelManager");
  const json* screen = component(select, "LevelSelect");
  ASSERT_TRUE(spawner && levels && screen);

  const json& heroes = (*spawner)["players"];
  // A hero card passes its index counted from 0, which must match the hero's place in the
  // spawner's list, or the player would get a different hero from the one on the card.
  for (size_t i = 0; i < heroes.size(); ++i) {
    const std::string card = "/Canvas/Heroes/Hero" + std::to_string(i + 1);
    SCOPED_TRACE(card);
    const json* o = object(select, card);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(click(*o).value("method", ""), "LevelSelection");
    EXPECT_EQ(click(*o).value("intArg", -1), static_cast<int>(i));
    // "hero_skyhero" is the card named SKYHERO.
    std::string name = heroes[i].get<std::string>().substr(5);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const json* label = object(select, card + "/Name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(part(*label, "Text").value("text", ""), name);
  }
  // A card beyond the last hero would pass an index that the spawner's list does not have.
  EXPECT_EQ(object(select, "/Canvas/Heroes/Hero" + std::to_string(heroes.size() + 1)), nullptr);

  const json& buttons = (*screen)["LevelButtons"];
  ASSERT_EQ(buttons.size(), (*levels)["Levels"].size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(buttons[i].get<std::string>());
    const json* o = object(select, buttons[i].get<std::string>());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(click(*o).value("method", ""), "PlayLevel");
    // Missions count from 1, unlike the heroes above: the first button passes 1.
    EXPECT_EQ(click(*o).value("intArg", -1), static_cast<int>(i + 1));
  }
}

TEST(MenuLinks, UrlEncodingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(UrlEncode("com.stormwing.game"), "com.stormwing.game");
  // A space becomes %20 and not "+", and the percent sign is itself escaped, so the text can be
  // decoded without doubt.
  EXPECT_EQ(UrlEncode("a b&c=d/e?f#g%h+"), "a%20b%26c%3Dd%2Fe%3Ff%23g%25h%2B");
  EXPECT_EQ(UrlEncode("~_-."), "~_-.");
  // Escaping goes byte by byte: the two UTF-8 bytes of one accented letter give two escapes with
  // capital hex digits.
  EXPECT_EQ(UrlEncode("\xc3\xa9"), "%C3%A9");
}

}  // namespace sw::game::test

namespace sw::game::test {

// The main menu tells the player, in one small line, when progress is not being kept.
TEST_F(MenuTest, MainMenuShowsANoticeWhenTheStoreHasAProblem) {
  struct Case {
    const char* what;
    // Receives the save folder and damages it before the run starts, so the store meets the
    // problem when it opens.
    std::function<void(const std::filesystem::path&)> spoil;
    const char* notice;  // empty: the line stays hidden
  };
  const Case cases[] = {
      {"fine", [](const std::filesystem::path&) {}, ""},
      {"damaged",
       [](const std::filesystem::path& d) {
         std::ofstream(d / "saved.db", std::ios::binary) << std::string(3000, '#');
       },
       "Saved progress was damaged and has been reset"},
      {"unwritable",
       [](const std::filesystem::path& d) {
         // A plain file now has the folder's name, so nothing can be created below it.
         std::filesystem::remove_all(d);
         std::ofstream(d) << "a file where the folder should be";
       },
       "Progress could not be saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Undoes the row before, whether it left a damaged store or a file in the folder's place.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The damage is intended here, so the reports about it are swallowed.
    KeyValueStore::SetProblemSink([](const std::string&) {});
    Log::Capture quiet;
    c.spoil(dir);
    NewRun();
    world_->Get<SceneManager>().LoadNow(1);
    Frames(2);
    GameObject* line = FindUnder(world_->roots(), "/Canvas/StoreNotice");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->activeSelf(), *c.notice != 0);
    if (*c.notice) {
      EXPECT_EQ(line->GetComponent<Text>()->text, c.notice);
    }
    KeyValueStore::SetProblemSink(nullptr);
  }
  // The last row left a file where the folder should be, so a real folder is put back before the
  // fixture is torn down.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

}  // namespace sw::game::test
