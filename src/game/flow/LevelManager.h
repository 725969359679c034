// Runs one mission inside the level scene: places the hero, shows the briefing, counts the
// objectives and the optional timer down, decides won or lost, plays the result sound, shows
// the result panel 2 s of game time later, saves progress and serves the panels' buttons.
// On the object "GameController"; other code finds it as the scene's only LevelManager and
// reports every destroyed objective or loss through OnLevelCheck.
//
// The failed panel says why the mission was lost: whoever reports a loss names its cause
// (SetFailureCause) before OnLevelCheck, and the first cause named stands.
//
// A CurrentLevel outside 1..number of missions is brought to the nearest mission (with a
// warning in the debug log) and written back to GameManager, so NextLevel goes on from the
// mission actually played.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "kits/character/LevelHost.h"

namespace sw {
class AudioSource;
class Text;
}  // namespace sw

namespace sw::game {

struct Level_Data {
  Ref<GameObject> LevelObject;  // the mission's content, switched on when it starts
  Ref<Transform> SpawnPoint;    // where the hero is placed
  int Objective = 0;            // objectives to destroy
  bool isTimeBased = false;
  float LevelTime = 0;      // [s] timer start value
  std::string Instruction;  // briefing text
  static void Describe(RecordBuilder<Level_Data>& r);
};

struct Game_Dialogues {
  Ref<GameObject> LevelComplete, FinalComplete, LevelFailed, GameExit, Instruction_Panel,
      LoadingScreen, Timer;
  Ref<Text> Timer_txt, InstructionText;
  static void Describe(RecordBuilder<Game_Dialogues>& r);
};

struct SFX_Objects {
  Ref<GameObject> Background_SFX;  // its sound is the mission music
  Ref<AudioSource> FXAudioSource;  // one-shot effects
  AssetRef<AudioClip> LevelCompleteSFX, LevelFailedSFX;
  Ref<GameObject> CoundDownSFX;  // showing it starts the last-seconds countdown sound
  static void Describe(RecordBuilder<SFX_Objects>& r);
};

// The failed panel's reason line and what it says for each cause of a loss.
struct Failure_Texts {
  Ref<Text> Reason_txt;
  std::string TimeOut, HeroDown, JetDown;
  static void Describe(RecordBuilder<Failure_Texts>& r);
};

class LevelManager : public Behaviour {
 public:
  // Causes of a loss, as SetFailureCause takes them.
  static constexpr const char* kTimeOut = "TimeOut";
  static constexpr const char* kHeroDown = "HeroDown";
  static constexpr const char* kJetDown = "JetDown";

  static constexpr int kCountdownSeconds = 15;  // [s] left when the timer turns red
  static constexpr float kResultDelay = 2.0f;   // [s] of game time from the decision to the panel

  Ref<GameObject> PlayerMain;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  std::vector<Level_Data> Levels;
  float LevelTime = 0;  // [s] left on the mission timer
  int Objectives = 0;   // still to destroy
  Ref<GameObject> miniMap;
  Failure_Texts FailureTexts;

  int current() const { return Current; }
  bool timerEnabled() const { return isTimerEnabled; }
  const std::string& failureCause() const { return failureCause_; }

  void OnLevelCheck();
  // One of kTimeOut, kHeroDown, kJetDown; later causes of the same mission are ignored.
  void SetFailureCause(std::string_view cause);
  // Every destroyed objective is reported here, by the game's components and (through the
  // kit's LevelLink) by the character kit's enemies: the scene's level controller counts it
  // and decides, the objective's minimap markers go at once and the object destroyDelay
  // seconds of game time later (never for kLeaveBody: a soldier's body stays where it fell).
  // Without a level controller only the marker and object go.
  static constexpr float kLeaveBody = -1;
  static void ObjectiveDestroyed(GameObject& objective, float destroyDelay);
  // The level as the character kit sees it (installed with the game's types).
  static kits::LevelHost& Host();
  void ShowInstruction();
  void HideInstruction();
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();

  void Awake() override;
  void Start() override;
  static void Describe(TypeInfo<LevelManager>& t);

  // "{0:00}:{1:00}": two-digit minutes and seconds of a whole number of seconds.
  static std::string FormatTime(int seconds);

 private:
  void SpawnPlayer();
  void ActivateLevel();
  static void ApplyDifficulty(GameObject& content);
  void GameTimer();
  void StopAllSounds();
  Routine OnLevelStatus();
  void UpdateLevel();
  void ShowFailureReason();
  void ReloadScene();
  bool Leave();
  const Level_Data* mission() const;

  int Current = 0;
  bool isTimerEnabled = false;
  std::vector<Ref<AudioSource>> allAudioSource;
  std::string failureCause_;
  bool leaving_ = false;  // a scene load has been asked for
};

}  // namespace sw::game
