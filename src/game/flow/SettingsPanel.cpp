/*
 * Connects the settings widgets to GameSettings in both directions. Show copies the stored values
 * into the widgets and then reveals the panel, while the widget handlers pass each change straight
 * on to GameSettings. The two Next handlers step through three choices and rewrite their own
 * label. Calibrate also starts a countdown in noteLeft_, which Update runs down to hide the note
 * again.
 */
#include "game/flow/SettingsPanel.h"

#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameSettings.h"

namespace sw::game {

namespace {
// The final return covers a value that matches no enumerator, which gives an empty label.
const char* ShadowLabel(ShadowQuality q) {
  switch (q) {
    case ShadowQuality::Off:
      return "OFF";
    case ShadowQuality::Low:
      return "LOW";
    case ShadowQuality::High:
      return "HIGH";
  }
  return "";
}
}  // namespace

void SettingsPanel::Awake() {
  // Every scene that can open the panel also gets the saved volumes from the first frame on.
  GameSettings::Apply();
  // Hidden here because Update would not do it: with noteLeft_ at 0 it returns at once.
  if (Text* note = calibrationNote.get()) note->gameObject()->SetActive(false);
}

// noteLeft_ at or below 0 means no note is pending. The frame that takes it there hides the note,
// once: from 2.0 with frames of 0.5 s, that is the fourth.
void SettingsPanel::Update() {
  if (noteLeft_ <= 0) return;
  noteLeft_ -= Time::unscaledDeltaTime();
  if (noteLeft_ <= 0)
    if (Text* note = calibrationNote.get()) note->gameObject()->SetActive(false);
}

// The panel is activated last, so it appears with its values already filled in. An unset widget is
// skipped without affecting the others.
void SettingsPanel::Show() {
  // Written directly: setting the value through SetValue would save it again.
  if (Slider* s = music.get()) s->value = GameSettings::musicVolume();
  if (Slider* s = effects.get()) s->value = GameSettings::effectsVolume();
  if (Slider* s = sensitivity.get()) s->value = GameSettings::sensitivity();
  if (Toggle* t = invertY.get()) t->isOn = GameSettings::invertY();
  if (Text* t = shadows.get()) t->SetText(ShadowLabel(GameSettings::shadows()));
  if (Text* t = difficulty.get())
    t->SetText(GameSettings::DifficultyName(GameSettings::difficulty()));
  if (GameObject* p = panel.get()) p->SetActive(true);
}

void SettingsPanel::Hide() {
  if (GameObject* p = panel.get()) p->SetActive(false);
}

void SettingsPanel::SetMusicVolume(float v) {
  GameSettings::SetMusicVolume(v);
}
void SettingsPanel::SetEffectsVolume(float v) {
  GameSettings::SetEffectsVolume(v);
}
void SettingsPanel::SetSensitivity(float v) {
  GameSettings::SetSensitivity(v);
}
void SettingsPanel::SetInvertY(bool on) {
  GameSettings::SetInvertY(on);
}

void SettingsPanel::NextShadowQuality() {
  // Wraps around and relies on the enumerators being numbered 0 to 2: 1 gives 2, and 2 gives (2 +
  // 1) % 3 = 0.
  const ShadowQuality next = ShadowQuality((static_cast<int>(GameSettings::shadows()) + 1) % 3);
  GameSettings::SetShadows(next);
  if (Text* t = shadows.get()) t->SetText(ShadowLabel(next));
}

void SettingsPanel::NextDifficulty() {
  // The same wrap as for the shadows, so Difficulty must also keep exactly the values 0 to 2.
  const Difficulty next = Difficulty((static_cast<int>(GameSettings::difficulty()) + 1) % 3);
  GameSettings::SetDifficulty(next);
  if (Text* t = difficulty.get()) t->SetText(GameSettings::DifficultyName(next));
}

void SettingsPanel::Calibrate() {
  GameSettings::Calibrate();
  if (Text* note = calibrationNote.get()) {
    note->gameObject()->SetActive(true);
    // Calibrating again while the note is up restarts the full time. Without a note object the
    // countdown never starts.
    noteLeft_ = kCalibratedNoteTime;
  }
}

void SettingsPanel::Describe(TypeInfo<SettingsPanel>& t) {
  t.Field("panel", &SettingsPanel::panel)
      .Field("music", &SettingsPanel::music)
      .Field("effects", &SettingsPanel::effects)
      .Field("sensitivity", &SettingsPanel::sensitivity)
      .Field("invertY", &SettingsPanel::invertY)
      .Field("shadows", &SettingsPanel::shadows)
      .Field("difficulty", &SettingsPanel::difficulty)
      .Field("calibrationNote", &SettingsPanel::calibrationNote)
      .Method("Show", &SettingsPanel::Show)
      .Method("Hide", &SettingsPanel::Hide)
      .Method("SetMusicVolume", &SettingsPanel::SetMusicVolume)
      .Method("SetEffectsVolume", &SettingsPanel::SetEffectsVolume)
      .Method("SetSensitivity", &SettingsPanel::SetSensitivity)
      .Method("SetInvertY", &SettingsPanel::SetInvertY)
      .Method("NextShadowQuality", &SettingsPanel::NextShadowQuality)
      .Method("NextDifficulty", &SettingsPanel::NextDifficulty)
      .Method("Calibrate", &SettingsPanel::Calibrate);
}

}  // namespace sw::game
