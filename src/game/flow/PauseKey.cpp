/*
 * Polls the back key every frame and lets one press do at most one thing, tried in a fixed order:
 * close a dialog, close the pause panel and resume, or open the panel and pause.
 */
#include "game/flow/PauseKey.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/flow/LevelManager.h"
#include "kits/ads/AdService.h"

namespace sw::game {

namespace {
bool Shown(const Ref<GameObject>& r) {
  const GameObject* go = r.get();
  return go && go->activeInHierarchy();
}
}  // namespace

void PauseKey::Update() {
  if (!Input::BackPressed()) return;
  if (kits::AdService::Instance().showing() != kits::AdService::Showing::None) return;
  // When several dialogs are shown, their order in the list decides which closes; the return
  // leaves the others and the pause panel for later presses.
  for (const Ref<GameObject>& d : closeFirst)
    if (Shown(d)) {
      d->SetActive(false);
      return;
    }
  GameObject* panel = pausePanel.get();
  LevelManager* lm = level.get();
  if (!panel || !lm) return;
  // Tested before the blockers, so an open pause panel can be closed even while one of them is
  // shown.
  if (panel->activeSelf()) {
    panel->SetActive(false);
    lm->ResumeGame();
    return;
  }
  for (const Ref<GameObject>& b : blockers)
    if (Shown(b)) return;
  panel->SetActive(true);
  lm->PauseGame();
}

void PauseKey::Describe(TypeInfo<PauseKey>& t) {
  t.Field("level", &PauseKey::level)
      .Field("pausePanel", &PauseKey::pausePanel)
      .Field("closeFirst", &PauseKey::closeFirst)
      .Field("blockers", &PauseKey::blockers);
}

}  // namespace sw::game
