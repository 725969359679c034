/*
 * Checks that a player's setting takes effect at once, reaches the store and is still there after
 * NewRun(). Some tests call GameSettings directly, others go through SettingsPanel, whose widgets
 * and buttons end in the same GameSettings calls. To prove that a value was really restored, a
 * test first sets the audio or the renderer to something else and then calls Apply(). Category
 * volumes and the time scale are static, so a test that changes them sets them back to 1 at its
 * end.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MenuFixture.h"
#include "game/flow/SettingsPanel.h"
#include "kits/touch/TouchController.h"

namespace sw::game::test {

TEST_F(MenuTest, SettingsAreAppliedAtOnceAndKeptForTheNextRun) {
  EXPECT_FLOAT_EQ(GameSettings::musicVolume(), 1.0f);
  EXPECT_FLOAT_EQ(GameSettings::sensitivity(), 1.0f);
  EXPECT_FALSE(GameSettings::invertY());
  EXPECT_EQ(GameSettings::tiltNeutral(), Vector3(0, 0, -1));

  GameSettings::SetMusicVolume(0.3f);
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("music"), 0.3f);
  GameSettings::SetEffectsVolume(1.7f);  // clamped
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("effects"), 1.0f);
  GameSettings::SetSensitivity(1.5f);
  GameSettings::SetInvertY(true);
  // The reading is kept as it comes, not scaled to length 1. Its length is about 0.9964, so
  // scaling would turn z into about -0.7727, outside the tolerance used below.
  Input::Get().SetAcceleration({0.2f, -0.6f, -0.77f});
  GameSettings::Calibrate();

  NewRun();
  // Moves the volume away from the saved 0.3, so that only Apply() can bring it back.
  AudioSystem::SetCategoryVolume("music", 1);
  GameSettings::Apply();
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("music"), 0.3f);
  EXPECT_FLOAT_EQ(GameSettings::effectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(GameSettings::sensitivity(), 1.5f);
  EXPECT_TRUE(GameSettings::invertY());
  EXPECT_NEAR(GameSettings::tiltNeutral().x, 0.2f, 1e-3f);
  EXPECT_NEAR(GameSettings::tiltNeutral().y, -0.6f, 1e-3f);
  EXPECT_NEAR(GameSettings::tiltNeutral().z, -0.77f, 1e-3f);
  // The keys are the settings' own: the saved progress is untouched.
  EXPECT_FALSE(store().HasKey("level"));
  AudioSystem::SetCategoryVolume("music", 1);
  AudioSystem::SetCategoryVolume("effects", 1);
}

TEST_F(MenuTest, ControlSettingsReachTheTouchControls) {
  auto* touch = world_->CreateObject("Touch")->AddComponent<kits::TouchController>();
  // The controller has started before the settings change, so it must take the new values while
  // running rather than when it starts.
  Frames(1);
  GameSettings::SetSensitivity(1.5f);
  GameSettings::SetInvertY(true);
  EXPECT_FLOAT_EQ(touch->sensitivity, 1.5f);
  EXPECT_TRUE(touch->invertY);
  // A controller in the next scene reads the same from its own keys.
  auto* next = world_->CreateObject("Touch2")->AddComponent<kits::TouchController>();
  // This one was created after the change and gets no setter call, so it has to pick the values up
  // by itself as it starts.
  Frames(1);
  EXPECT_FLOAT_EQ(next->sensitivity, 1.5f);
  EXPECT_TRUE(next->invertY);
}

TEST_F(MenuTest, SettingsPanelShowsSavedValuesAndWritesThroughItsWidgets) {
  // Saved before the panel exists, and different from the default of 1, so Show() has to fetch it.
  GameSettings::SetMusicVolume(0.25f);
  GameSettings::SetInvertY(true);
  GameObject* root = world_->CreateObject("Settings");
  GameObject* panel = world_->CreateObject("Panel", root->transform());
  panel->SetActive(false);
  auto* music = world_->CreateObject("Music", panel->transform())->AddComponent<Slider>();
  auto* invert = world_->CreateObject("Invert", panel->transform())->AddComponent<Toggle>();
  // The component sits on the root and not on the panel it shows, so hiding the panel does not
  // switch it off.
  auto* sp = root->AddComponent<SettingsPanel>();
  sp->panel = panel;
  sp->music = music;
  sp->invertY = invert;
  // Wired as a scene would wire it: the slider calls the method by name on the root object, where
  // SettingsPanel receives it.
  music->onValueChanged.push_back(UICall(root, "SetMusicVolume"));
  // Showing the panel and moving the slider must both work while game time stands still.
  Time::SetTimeScale(0);  // a paused level
  Frames(1);
  sp->Show();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(music->value, 0.25f);
  EXPECT_TRUE(invert->isOn);
  // The value travels from the slider through onValueChanged to SettingsPanel::SetMusicVolume, on
  // to GameSettings and into the store.
  music->SetValue(0.8f);
  EXPECT_FLOAT_EQ(GameSettings::musicVolume(), 0.8f);
  // Volume is stored as a whole percentage: 0.8 becomes 80.
  EXPECT_EQ(store().GetInt(GameSettings::kMusicKey, 0), 80);
  sp->Hide();
  EXPECT_FALSE(panel->activeSelf());
  Time::SetTimeScale(1);
  AudioSystem::SetCategoryVolume("music", 1);
}

// The panel's shadows button steps off -> low -> high -> off; each step is saved, shown on the
// button and given to the renderer, and the next run starts with it. A stored value the game
// does not know falls back to low.
TEST_F(MenuTest, ShadowQualityStepsOnThePanelAndIsKeptForTheNextRun) {
  EXPECT_EQ(GameSettings::shadows(), ShadowQuality::Low);
  GameObject* root = world_->CreateObject("Settings");
  auto* label = world_->CreateObject("Shadows", root->transform())->AddComponent<Text>();
  auto* sp = root->AddComponent<SettingsPanel>();
  // Only the label is assigned. The panel object and the other widgets stay unset, and Show() has
  // to cope with that.
  sp->shadows = label;
  Frames(1);
  sp->Show();
  EXPECT_EQ(label->text, "LOW");
  // Starts from the default Low, so High comes first. The fourth step goes on to High again, so
  // the value left for the next run is not the one a missing key would give.
  const std::pair<ShadowQuality, const char*> steps[] = {{ShadowQuality::High, "HIGH"},
                                                         {ShadowQuality::Off, "OFF"},
                                                         {ShadowQuality::Low, "LOW"},
                                                         {ShadowQuality::High, "HIGH"}};
  for (const auto& [quality, text] : steps) {
    sp->NextShadowQuality();
    EXPECT_EQ(label->text, text);
    EXPECT_EQ(world_->Get<Renderer>().shadowQuality(), quality) << text;
    // Read from the store itself; -1 would mean that the step was not saved.
    EXPECT_EQ(store().GetInt(GameSettings::kShadowsKey, -1), static_cast<int>(quality)) << text;
  }

  NewRun();
  // Set to a value other than the saved High, so the check below fails unless Apply() passes the
  // setting on.
  world_->Get<Renderer>().SetShadowQuality(ShadowQuality::Off);
  GameSettings::Apply();
  EXPECT_EQ(world_->Get<Renderer>().shadowQuality(), ShadowQuality::High);

  // Written past GameSettings, then read in a new run so that no value still in memory can answer.
  store().SetInt(GameSettings::kShadowsKey, 7);
  NewRun();
  EXPECT_EQ(GameSettings::shadows(), ShadowQuality::Low);
}

// Normal until the player picks another; the panel's button steps through the three, each saved
// at once and kept for the next run, and what the enemies do follows it. A value the game could
// not have written reads as Normal.
TEST_F(MenuTest, DifficultyStepsOnThePanelScalesTheEnemiesAndIsKeptForTheNextRun) {
  EXPECT_EQ(GameSettings::difficulty(), Difficulty::Normal);
  // Normal is the baseline: all three factors are exactly 1, so enemies act with their own
  // numbers.
  EXPECT_EQ(GameSettings::enemyDamage(), 1);
  EXPECT_EQ(GameSettings::enemyAccuracy(), 1);
  EXPECT_EQ(GameSettings::enemyAggression(), 1);
  GameObject* root = world_->CreateObject("Settings");
  auto* label = world_->CreateObject("Difficulty", root->transform())->AddComponent<Text>();
  auto* sp = root->AddComponent<SettingsPanel>();
  sp->difficulty = label;
  Frames(1);
  sp->Show();
  EXPECT_EQ(label->text, "NORMAL");
  struct Step {
    Difficulty difficulty;
    const char* text;
    bool harder;  // than Normal
  } steps[] = {{Difficulty::Hard, "HARD", true},
               {Difficulty::Easy, "EASY", false},
               {Difficulty::Normal, "NORMAL", false}};
  // The button goes Normal, Hard, Easy and back to Normal, and each pass starts where the last one
  // ended.
  for (const Step& st : steps) {
    sp->NextDifficulty();
    EXPECT_EQ(label->text, st.text);
    EXPECT_EQ(store().GetInt(GameSettings::kDifficultyKey, -1), static_cast<int>(st.difficulty));
    EXPECT_EQ(GameSettings::difficulty(), st.difficulty) << st.text;
    // The comparison with 1 below only tells harder from easier, and Normal is neither.
    if (st.difficulty == Difficulty::Normal) continue;
    // All three factors must move together: above 1 on Hard, not above 1 on Easy.
    for (float f : {GameSettings::enemyDamage(), GameSettings::enemyAccuracy(),
                    GameSettings::enemyAggression()})
      EXPECT_EQ(f > 1, st.harder) << st.text;
  }
  EXPECT_FALSE(store().HasKey("level")) << "the saved progress is untouched";
  // One step on from Normal to Hard, so that what survives the new run cannot be mistaken for the
  // default.
  sp->NextDifficulty();
  NewRun();
  EXPECT_EQ(GameSettings::difficulty(), Difficulty::Hard);

  store().SetInt(GameSettings::kDifficultyKey, 5);
  NewRun();
  EXPECT_EQ(GameSettings::difficulty(), Difficulty::Normal);
}

}  // namespace sw::game::test
