/*
 * Takes the player from choosing a hero to a running level load. Start sets the screen up from
 * saved progress, the panel handlers swap the two choice panels, and PlayLevel stores the mission
 * in GameManager before it starts the load. LoadingSequence keeps the load's handle in async,
 * which Update polls each frame to move the bar.
 */
#include "game/flow/LevelSelect.h"

#include <string>

#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Preferences.h"
#include "game/flow/Scenes.h"
#include "kits/ads/AdService.h"

namespace sw::game {

using kits::AdService;

// Static, so the choice outlives this component when the level scene replaces it.
int LevelSelect::selectedCharacter = 0;

namespace {
// A reference that resolves to no object is skipped, so a panel may be left unset.
void SetShown(const Ref<GameObject>& r, bool on) {
  if (GameObject* go = r.get()) go->SetActive(on);
}
}  // namespace

void LevelSelect::Start() {
  AdService::Instance().ShowBanner(kits::BannerPlacement::Top, kits::BannerKind::Smart);
  if (Slider* bar = FillBar.get()) bar->value = 0;
  // Must come before Level() is read: with 5 buttons and a stored level of 9, Level() then gives
  // 5. An empty button list leaves the cap as it was.
  Preferences::Instance().FitLevelTo(static_cast<int>(LevelButtons.size()));
  if (Text* t = DifficultyText.get())
    t->SetText(std::string("DIFFICULTY: ") +
               GameSettings::DifficultyName(GameSettings::difficulty()));
  const int unlocked = Preferences::Instance().Level();
  // i counts from 0 and unlocked from 1: with unlocked at 3, entries 0 to 2 are left alone and
  // entry 3 onward is disabled.
  for (size_t i = 0; i < LevelButtons.size(); ++i)
    if (Locked && static_cast<int>(i) >= unlocked)
      if (Button* b = LevelButtons[i].get()) b->interactable = false;
}

void LevelSelect::Update() {
  // Held, the back key asks for the menu again every frame until the scene changes; a tap
  // quicker than a frame asks once.
  if (Input::GetButton("Cancel") || Input::BackPressed())
    SceneManager::LoadScene(scenes::kMainMenu);
  if (async) {
    Slider* bar = FillBar.get();
    if (bar) bar->value = async->progress;
    // Overrides the plain copy above: progress 0.45 shows as 0.45, but 0.9 already shows as 1.
    if (bar && async->progress >= kFullAt) bar->value = 1;
  }
}

void LevelSelect::LevelSelection(int i) {
  selectedCharacter = i;
  SetShown(characterSelection, false);
  SetShown(levelSelection, true);
}

void LevelSelect::LevelSelectionBack() {
  SetShown(levelSelection, false);
  SetShown(characterSelection, true);
}

// level is 1-based and stored as given, without a range check here.
void LevelSelect::PlayLevel(int level) {
  GameManager& gm = GameManager::Instance();
  gm.CurrentLevel = level;
  gm.SessionStatus = 1;
  SetShown(Load_Screen, true);
  LoadingSequence();
  AdService& ads = AdService::Instance();
  ads.HideBanner();
  ads.ShowInterstitial();
}

void LevelSelect::LoadingSequence() {
  // Setting async is what lets Update start moving the bar.
  async = SceneManager::LoadSceneAsync(scenes::kLevel);
  SetShown(Load_Screen, true);
  // This screen is gone by the time the level has loaded; the load itself makes the call.
  async->OnCompleted([] { AdService::Instance().HideBanner(); });
}

void LevelSelect::BackBtn() {
  SceneManager::LoadScene(scenes::kMainMenu);
  AdService& ads = AdService::Instance();
  ads.HideBanner();
  ads.ShowInterstitial();
}

void LevelSelect::GameQuit() {
  Application::Quit();
}

void LevelSelect::Describe(TypeInfo<LevelSelect>& t) {
  t.Field("levelSelection", &LevelSelect::levelSelection)
      .Field("characterSelection", &LevelSelect::characterSelection)
      .Field("Load_Screen", &LevelSelect::Load_Screen)
      .Field("Locked", &LevelSelect::Locked)
      .Field("LevelButtons", &LevelSelect::LevelButtons)
      .Field("FillBar", &LevelSelect::FillBar)
      .Field("DifficultyText", &LevelSelect::DifficultyText)
      .Method("LevelSelection", &LevelSelect::LevelSelection)
      .Method("LevelSelectionBack", &LevelSelect::LevelSelectionBack)
      .Method("PlayLevel", &LevelSelect::PlayLevel)
      .Method("BackBtn", &LevelSelect::BackBtn)
      .Method("GameQuit", &LevelSelect::GameQuit);
}

}  // namespace sw::game
