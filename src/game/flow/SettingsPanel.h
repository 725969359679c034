// The settings screen, one template (ui_settings) shared by the main menu and the pause panel.
// Its widgets write through to GameSettings as they move; opening the panel shows the saved
// values. Runs on unscaled time like every menu: it works while the game is frozen.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Slider;
class Text;
class Toggle;
}  // namespace sw

namespace sw::game {

class SettingsPanel : public Behaviour {
 public:
  static constexpr float kCalibratedNoteTime = 2.0f;  // [s] real time the note stays up

  Ref<GameObject> panel;    // shown by Show, hidden by Hide
  Ref<Slider> music;        // [0, 1]
  Ref<Slider> effects;      // [0, 1]
  Ref<Slider> sensitivity;  // [0.25, 2]
  Ref<Toggle> invertY;
  Ref<Text> shadows;          // on the button that steps through off, low and high
  Ref<Text> difficulty;       // on the button that steps through easy, normal and hard
  Ref<Text> calibrationNote;  // confirms a calibration for a moment

  void Awake() override;
  void Update() override;

  void Show();
  void Hide();
  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  void SetSensitivity(float v);
  void SetInvertY(bool on);
  void NextShadowQuality();
  void NextDifficulty();
  void Calibrate();

  static void Describe(TypeInfo<SettingsPanel>& t);

 private:
  float noteLeft_ = 0;  // [s]
};

}  // namespace sw::game
