// The character kit's on-screen display: the hero's health bar and short messages ("You are
// Dead!") that stay for a while and then fade. Runs on real time, so a message still fades
// when the game stands still behind a result panel.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sw {
class Texture;
}

namespace sw::kits {

class PlayerController;

class CharacterHUD : public Behaviour {
 public:
  bool showHealth = true;
  float messageSize = 44;  // [reference px] font size on an 800 x 480 screen
  Color messageColor{1, 0.25f, 0.2f, 1};

  // Shows text for hold seconds, then fades it out over fade seconds [s].
  void ShowMessage(const std::string& text, float hold = 2.0f, float fade = 0.5f);
  void ShowText(std::string text) { ShowMessage(text); }
  const std::string& message() const { return message_; }
  // [0, 1] opacity of the message now.
  float messageAlpha() const;

  void Awake() override;
  void OnGUI() override;
  static void Describe(TypeInfo<CharacterHUD>& t);

 private:
  std::string message_;
  double shownAt_ = 0;  // [s] real time
  float hold_ = 0, fade_ = 0;
  AssetRef<Texture> white_;
};

}  // namespace sw::kits
