#include "game/hero/HeroButton.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelSelect.h"

namespace sw::game {

void HeroButton::Awake() {
  button_ = GetComponent<Button>();
  if (!heroes.empty() &&
      std::find(heroes.begin(), heroes.end(), LevelSelect::selectedCharacter) == heroes.end())
    gameObject()->SetActive(false);
}

void HeroButton::Update() {
  // Briefing, pause and result panels stop game time; the powers wait for play.
  if (key.empty() || !button_ || Time::timeScale() == 0) return;
  if (Input::GetButtonDown(key) && button_->IsInteractable()) button_->Invoke();
}

void HeroButton::Describe(TypeInfo<HeroButton>& t) {
  t.Field("heroes", &HeroButton::heroes).Field("key", &HeroButton::key);
}

}  // namespace sw::game
