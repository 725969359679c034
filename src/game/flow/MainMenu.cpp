#include "game/flow/MainMenu.h"

#include "engine/audio/AudioListener.h"
#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/MenuSettings.h"
#include "game/flow/Scenes.h"
#include "kits/ads/AdService.h"

namespace sw::game {

using kits::AdService;

void MainMenu::Awake() {
  // The player is not asked: consent is granted once and kept.
  AdService& ads = AdService::Instance();
  if (!ads.HasConsentChoice()) ads.SetConsent(true);
}

void MainMenu::Start() {
  AdService& ads = AdService::Instance();
  if (ads.HasConsentChoice()) ads.Initialize();
  ads.ShowBanner(kits::BannerPlacement::Top, kits::BannerKind::Smart);
  Application::SetTargetFrameRate(kFrameRate);
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
}

void MainMenu::Update() {
  // Escape is the back key on the desktop; held, it keeps the dialog up. A tap quicker than a
  // frame is a press too.
  if (Input::GetButton("Cancel") || Input::BackPressed())
    if (GameObject* dialog = ExitDialog.get()) dialog->SetActive(true);
}

void MainMenu::PlayBtn() {
  SceneManager::LoadScene(scenes::kSelection);
  AdService& ads = AdService::Instance();
  ads.HideBanner();
  ads.ShowInterstitial();
}

void MainMenu::Exit() {
  Application::Quit();
}

void MainMenu::MoreFunBtn() {
  Application::OpenURL(MenuSettings::Get().moreGamesUrl);
}

void MainMenu::Describe(TypeInfo<MainMenu>& t) {
  t.Field("ExitDialog", &MainMenu::ExitDialog)
      .Method("PlayBtn", &MainMenu::PlayBtn)
      .Method("Exit", &MainMenu::Exit)
      .Method("MoreFunBtn", &MainMenu::MoreFunBtn);
}

}  // namespace sw::game
