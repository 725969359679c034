#include "kits/ads/AdOverlay.h"

#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "kits/ads/AdService.h"

namespace sw::kits {

namespace {

GameObject* Child(World& w, GameObject* parent, const char* name) {
  GameObject* go = w.CreateObject(name, parent->transform());
  go->AddComponent<UIRect>();
  return go;
}

Text* Label(World& w, GameObject* parent, const char* name, const char* text, float size,
            TextAnchor anchor, Color color) {
  GameObject* go = Child(w, parent, name);
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = anchor;
  t->color = color;
  return t;
}

GameObject* MakeButton(World& w, GameObject* parent, const char* name, const char* text) {
  GameObject* go = Child(w, parent, name);
  go->AddComponent<Button>();
  Text* label = Label(w, go, "Text", text, 20, TextAnchor::MiddleCenter, style::kButtonText);
  label->bold = true;
  label->gameObject()->GetComponent<UIRect>()->Stretch();
  return go;
}

}  // namespace

GameObject* AdOverlay::Create(World& w) {
  GameObject* root = w.CreateObject("AdOverlay");
  w.DontDestroyOnLoad(root);
  root->AddComponent<UIRect>()->Stretch();
  // Scaled as the screens below it are (they all expand): the banner is then kBannerHeight of
  // their reference pixels at every aspect, the strip the main menu leaves it, and on a long
  // phone it follows the screen's height, as a real banner does, instead of its width.
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  canvas->screenMatchMode = ScreenMatchMode::Expand;

  // The banner: a house ad for the game's next missions.
  GameObject* banner = Child(w, root, "Banner");
  auto* bannerImage = banner->AddComponent<Image>();
  bannerImage->color = style::Rgb(24, 70, 140);
  Text* headline = Label(w, banner, "Headline", "STORMWING  -  New missions every week!", 16,
                         TextAnchor::MiddleCenter, style::kText);
  headline->bold = true;
  headline->gameObject()->GetComponent<UIRect>()->Stretch(4);
  Text* tag = Label(w, banner, "AdTag", "AD", 12, TextAnchor::MiddleCenter, style::kButtonText);
  tag->gameObject()->GetComponent<UIRect>()->Place({0, 0.5f}, {22, 0}, {28, 18});
  auto* tagBack = tag->gameObject()->AddComponent<Image>();
  tagBack->color = style::kButton;
  tagBack->cornerRadius = 4;
  tagBack->raycastTarget = false;

  // The full-screen card, for interstitials and rewarded videos.
  GameObject* full = Child(w, root, "FullScreen");
  full->GetComponent<UIRect>()->Stretch();
  full->AddComponent<Image>()->color = style::Rgb(6, 9, 16, 0.92f);  // swallows every press
  // A panel over every other: the game's panels wait beneath it, and their buttons take no
  // press in the frames right after it closes.
  full->AddComponent<Panel>()->fitSafeArea = false;
  GameObject* card = Child(w, full, "Card");
  card->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {540, 330});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->color = style::kPanelRaised;
  cardImage->cornerRadius = style::kPanelRadius;
  cardImage->shadow = true;
  GameObject* art = Child(w, card, "Art");
  // Below the row the close button keeps in the top corner.
  art->GetComponent<UIRect>()->Place({0.5f, 1}, {0, -68}, {500, 110}, {0.5f, 1});
  auto* artImage = art->AddComponent<Image>();
  artImage->color = style::Rgb(24, 70, 140);
  artImage->cornerRadius = 10;
  artImage->raycastTarget = false;
  Text* title = Label(w, card, "Title", "", 30, TextAnchor::MiddleCenter, style::kText);
  title->bold = true;
  title->gameObject()->GetComponent<UIRect>()->Place({0.5f, 1}, {0, -88}, {480, 70}, {0.5f, 1});
  Text* body = Label(w, card, "Body", "", 20, TextAnchor::UpperCenter, style::kTextDim);
  body->gameObject()->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {0, -50}, {480, 60});
  Text* countdown = Label(w, card, "Countdown", "", 18, TextAnchor::MiddleLeft, style::kTextDim);
  countdown->gameObject()->GetComponent<UIRect>()->Place({0, 0}, {24, 34}, {260, 36}, {0, 0.5f});
  // Close and skip sit in the card's top corner, where no panel of the game keeps a button
  // that quits or leaves: a second quick click after the ad went lands on nothing harmful.
  GameObject* close = MakeButton(w, card, "Close", "CLOSE");
  close->GetComponent<UIRect>()->Place({1, 1}, {-16, -16}, {110, 40}, {1, 1});
  close->GetComponent<Button>()->AddListener([] { AdService::Instance().Close(); });
  GameObject* skip = MakeButton(w, card, "Skip", "SKIP");
  skip->GetComponent<UIRect>()->Place({1, 1}, {-16, -16}, {110, 40}, {1, 1});
  skip->GetComponent<Button>()->AddListener([] { AdService::Instance().Skip(); });

  auto* self = root->AddComponent<AdOverlay>();
  self->banner_ = banner;
  self->bannerRect_ = banner->GetComponent<UIRect>();
  self->fullScreen_ = full;
  self->close_ = close;
  self->skip_ = skip;
  self->title_ = title;
  self->body_ = body;
  self->countdown_ = countdown;
  self->Sync();
  return root;
}

void AdOverlay::Update() {
  AdService& ads = AdService::Instance();
  if (ads.overlay() != gameObject()) return;  // a stray copy: the service draws with another
  ads.Tick(Time::unscaledDeltaTime());
  // The back key belongs to a full-screen ad while it shows: it closes the ad once its close
  // button is up, and the screen below never sees the press (no pause, no exit dialog).
  if (ads.showing() != AdService::Showing::None && Input::BackPressed()) {
    if (ads.closeAvailable()) ads.Close();
    Input::ConsumeButton("Cancel");
  }
  Sync();
}

// A landscape phone's banner is 32 to 50 density-independent pixels tall: the thin end keeps
// the screens' titles clear. The main menu keeps the top strip of this height free for it.
constexpr float kBannerHeight = 36;  // [reference px]

void AdOverlay::Sync() {
  AdService& ads = AdService::Instance();
  const AdService::Showing showing = ads.showing();
  const bool full = showing != AdService::Showing::None;
  if (GameObject* b = banner_.get()) {
    const bool on = ads.bannerVisible() && !full;
    if (b->activeSelf() != on) b->SetActive(on);
    // Panels keep their cards out of the banner's strip (last frame's layout of it).
    float strip = 0;
    if (on && bannerRect_) strip = bannerRect_->screenRect().height;
    if (UISystem* ui = world().FindSubsystem<UISystem>()) {
      const bool top = ads.bannerPlacement() == BannerPlacement::Top;
      ui->SetReservedStrips(top ? strip : 0, top ? 0 : strip);
    }
    if (on && bannerRect_) {
      const float y = ads.bannerPlacement() == BannerPlacement::Top ? 1.0f : 0.0f;
      UIRect& r = *bannerRect_;
      if (ads.bannerKind() == BannerKind::Smart) {
        r.anchorMin = {0, y};
        r.anchorMax = {1, y};
        r.sizeDelta = {0, kBannerHeight};
      } else {
        r.anchorMin = r.anchorMax = {0.5f, y};
        r.sizeDelta = {320, kBannerHeight};
      }
      r.pivot = {0.5f, y};
      r.anchoredPosition = {0, 0};
    }
  }
  if (GameObject* f = fullScreen_.get(); f && f->activeSelf() != full) f->SetActive(full);
  if (!full) {
    shownMode_ = -1;
    return;
  }
  const int mode = static_cast<int>(showing);
  if (mode != shownMode_) {
    shownMode_ = mode;
    shownSecond_ = -1;
    const bool rewarded = showing == AdService::Showing::Rewarded;
    if (title_) title_->text = rewarded ? "Watch and earn a reward" : "Stormwing: Sky Command";
    if (body_)
      body_->text = rewarded ? "Stay until the end of the video to collect it."
                             : "Take the controls of a fighter jet. Free to play.";
  }
  if (GameObject* c = close_.get(); c && c->activeSelf() != ads.closeAvailable())
    c->SetActive(ads.closeAvailable());
  if (GameObject* s = skip_.get(); s && s->activeSelf() != ads.skipAvailable())
    s->SetActive(ads.skipAvailable());
  // Whole seconds only, so the label is rebuilt once a second rather than every frame.
  const float left = showing == AdService::Showing::Rewarded
                         ? ads.rewardedRemaining()
                         : ads.settings().closeDelay - ads.showingTime();
  const int second = left > 0 ? static_cast<int>(left) + 1 : 0;
  if (second != shownSecond_ && countdown_) {
    shownSecond_ = second;
    if (second > 0)
      countdown_->text = (showing == AdService::Showing::Rewarded ? "Reward in " : "Close in ") +
                         std::to_string(second) + " s";
    else
      countdown_->text = showing == AdService::Showing::Rewarded ? "Reward earned!" : "";
  }
}

// Before the scenes' scripts, so that it reads the back key first.
void AdOverlay::Describe(TypeInfo<AdOverlay>& t) {
  t.Order(-100);
}

}  // namespace sw::kits
