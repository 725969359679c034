/*
 * Draws a health bar at the bottom centre of the screen and a message above the middle.
 * ShowMessage() just stores the text and a start time; the opacity is worked out from the
 * message's age at every draw, so nothing has to count down.
 */
#include "kits/character/CharacterHUD.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "kits/character/PlayerController.h"

namespace sw::kits {

void CharacterHUD::Awake() {
  white_ = Texture::Generate("white");
}

void CharacterHUD::ShowMessage(const std::string& text, float hold, float fade) {
  message_ = text;
  shownAt_ = world().time().unscaledTime;
  hold_ = std::max(0.0f, hold);
  fade_ = std::max(0.0f, fade);
}

// With a hold of 2 and a fade of 0.5, an age of 2.25 gives 1 - 0.25 / 0.5 = 0.5. A fade of zero
// cuts the message off at once and avoids dividing by zero.
float CharacterHUD::messageAlpha() const {
  if (message_.empty()) return 0;
  const float age = static_cast<float>(world().time().unscaledTime - shownAt_);
  if (age <= hold_) return 1;
  if (fade_ <= 0) return 0;
  return Clamp01(1 - (age - hold_) / fade_);
}

void CharacterHUD::OnGUI() {
  // Scales with height alone: a screen 960 pixels high doubles every size.
  const float s = std::max(1, Screen::height()) / 480.0f;
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  if (showHealth) {
    if (const auto* pc = GetComponent<PlayerController>(); pc && white_) {
      // A maximum of zero or less shows an empty bar instead of dividing by it.
      const float frac = pc->maxHealth > 0 ? Clamp01(pc->currentHealth / pc->maxHealth) : 0;
      const Rect back(w * 0.5f - 110 * s, h - 30 * s, 220 * s, 14 * s);
      GUI::SetColor(Color(0, 0, 0, 0.45f));
      GUI::DrawTexture(
          Rect(back.x - 2 * s, back.y - 2 * s, back.width + 4 * s, back.height + 4 * s),
          white_.get());
      const Color fill =
          Lerp(Color(0.9f, 0.15f, 0.1f, 0.9f), Color(0.25f, 0.85f, 0.3f, 0.9f), frac);
      GUI::SetColor(fill);
      GUI::DrawTexture(Rect(back.x, back.y, back.width * frac, back.height), white_.get());
      GUI::SetColor(Color::white());
    }
  }
  const float alpha = messageAlpha();
  if (alpha <= 0) return;
  Color c = messageColor;
  c.a *= alpha;
  GUI::SetColor(c);
  GUI::Label(Rect(0, h * 0.3f, w, messageSize * s * 1.5f), message_, messageSize * s,
             TextAnchor::MiddleCenter);
  // The GUI colour is shared, so it goes back to white or later drawing would be tinted.
  GUI::SetColor(Color::white());
}

void CharacterHUD::Describe(TypeInfo<CharacterHUD>& t) {
  t.Field("showHealth", &CharacterHUD::showHealth)
      .Field("messageSize", &CharacterHUD::messageSize)
      .Field("messageColor", &CharacterHUD::messageColor)
      .Method("ShowText", &CharacterHUD::ShowText);
}

}  // namespace sw::kits
