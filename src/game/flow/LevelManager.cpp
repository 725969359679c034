/*
 * Runs one mission of the level scene, from its start to its result panel. Start takes the mission
 * number from GameManager, places the hero, switches on the mission's content and halts time
 * behind the instruction panel until HideInstruction. After that, destroyed objectives, the timer
 * and the hero's defeat lead to OnLevelCheck, which ends the mission once no objectives remain or
 * GameStatus says it is lost. OnLevelStatus then shows the panel after a delay and stops time.
 * Retry and next reload the scene, so the mission number and progress travel through GameManager
 * and Preferences, not through this object.
 */
#include "game/flow/LevelManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/Preferences.h"
#include "game/flow/Scenes.h"
#include "game/flow/SpawnedHero.h"
#include "kits/ads/AdService.h"
#include "kits/character/EnemyAI.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::game {

namespace {

// A reference that yields no object is skipped, so a scene may leave panels and sounds unset.
void SetShown(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// C#-style "00": at least two digits, a sign in front of negatives.
void AppendTwoDigits(std::string& out, int v) {
  if (v < 0) {
    out += '-';
    v = -v;
  }
  // Pads but never cuts: 5 gives "05" and 100 stays "100".
  if (v < 10) out += '0';
  out += std::to_string(v);
}

void RequestInterstitial() {
  kits::AdService& ads = kits::AdService::Instance();
  ads.HideBanner();
  ads.ShowInterstitial();
}

}  // namespace

// Minutes are not folded into hours: 125 gives "02:05" and 3600 gives "60:00".
std::string LevelManager::FormatTime(int seconds) {
  std::string s;
  AppendTwoDigits(s, seconds / 60);
  s += ':';
  AppendTwoDigits(s, seconds % 60);
  return s;
}

// Current counts from 1 and the list from 0, so mission 3 is Levels[2]. Outside the list the
// result is null, which callers must test unless they have already corrected Current, as Start
// does.
const Level_Data* LevelManager::mission() const {
  if (Current < 1 || Current > static_cast<int>(Levels.size())) return nullptr;
  return &Levels[Current - 1];
}

// Replaces whatever the scene assigned to PlayerMain. If no hero was spawned it becomes empty, the
// minimap gets a null target and SpawnPlayer does nothing.
void LevelManager::Awake() {
  PlayerMain = spawnedHero;
  if (GameObject* map = miniMap.get()) {
    if (Transform* first = map->transform()->GetChild(0))
      if (auto* m = first->gameObject()->GetComponent<kits::Minimap>())
        m->SetTarget(PlayerMain ? PlayerMain->transform() : nullptr);
    // Hidden until the last step of Start shows it again.
    map->SetActive(false);
  }
}

void LevelManager::Start() {
  GameManager& gm = GameManager::Instance();
  // GameManager outlives the scene reload, so without this a retry would begin with the previous
  // attempt's loss and the first OnLevelCheck would end it.
  gm.GameStatus.clear();
  Current = gm.CurrentLevel;
  const int count = static_cast<int>(Levels.size());
  // Must precede the correction below, which for an empty list would choose mission 0 and leave
  // mission() null.
  if (count == 0) {
    Log::Error("LevelManager: the scene lists no missions");
    return;
  }
  Preferences::Instance().FitLevelTo(count);
  if (Current < 1 || Current > count) {
    // With 12 missions, 15 becomes 12 and 0 becomes 1. The result also goes back to GameManager,
    // because NextLevel counts on from the number kept there.
    const int fixed = Current < 1 ? 1 : count;
    Log::Warning("LevelManager: mission " + std::to_string(Current) + " does not exist; playing " +
                 std::to_string(fixed));
    Current = gm.CurrentLevel = fixed;
  }
  const Level_Data& m = *mission();
  isTimerEnabled = m.isTimeBased;
  if (isTimerEnabled) SetShown(Game_Elements.Timer, true);
  SpawnPlayer();
  // Has to run before the timer starts, since it fills the LevelTime and Objectives that GameTimer
  // reads.
  ActivateLevel();
  ShowInstruction();
  if (isTimerEnabled) InvokeRepeating([this] { GameTimer(); }, 0.0f, 1.0f, "GameTimer");
  RequestInterstitial();
  SetShown(miniMap, true);
}

void LevelManager::SpawnPlayer() {
  const Level_Data* m = mission();
  if (!m || !PlayerMain || !m->SpawnPoint) return;
  PlayerMain->transform()->SetPositionAndRotation(m->SpawnPoint->position(),
                                                  m->SpawnPoint->rotation());
}

// Objectives and LevelTime are working copies, so counting them down leaves the mission's record
// untouched. Call this once per scene load: ApplyDifficulty multiplies the enemies' values in
// place, and a second pass on Hard would raise damage by 1.96 instead of 1.4.
void LevelManager::ActivateLevel() {
  const Level_Data* m = mission();
  if (!m) return;
  SetShown(m->LevelObject, true);
  if (GameObject* content = m->LevelObject.get()) ApplyDifficulty(*content);
  Objectives = m->Objective;
  LevelTime = m->LevelTime;
}

// The kit's brutes know nothing of the game's settings: the mission hands them the difficulty
// as it starts (the soldiers and the air enemies read it themselves).
void LevelManager::ApplyDifficulty(GameObject& content) {
  const float damage = GameSettings::enemyDamage(), aggression = GameSettings::enemyAggression();
  // On Hard, a damage of 10 becomes 14, a cooldown of 2.6 s becomes 2 s and a sensor radius of 20
  // becomes 26. The cooldown is divided because more aggression means shorter waits.
  for (kits::EnemyAI* e : content.GetComponentsInChildren<kits::EnemyAI>(true)) {
    e->attackDamage *= damage;
    e->attackCooldown /= aggression;
    e->sensorRadius *= aggression;
  }
}

// Stops both sound and game time; HideInstruction must follow to release them.
void LevelManager::ShowInstruction() {
  AudioListener::SetPause(true);
  if (const Level_Data* m = mission(); m && Game_Elements.InstructionText)
    Game_Elements.InstructionText->text = m->Instruction;
  SetShown(Game_Elements.Instruction_Panel, true);
  Time::SetTimeScale(0);
}

void LevelManager::HideInstruction() {
  AudioListener::SetPause(false);
  Time::SetTimeScale(1);
  SetShown(Game_Elements.Instruction_Panel, false);
}

void LevelManager::PauseGame() {
  Time::SetTimeScale(0);
  AudioListener::SetPause(true);
  RequestInterstitial();
}

void LevelManager::ResumeGame() {
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
}

void LevelManager::GameTimer() {
  const bool lost = GameManager::Instance().IsLost();
  // Counts only while the mission is undecided. After a loss or the last objective the clock keeps
  // its value, though the text is still written on each tick.
  if (LevelTime >= 0 && !lost && Objectives >= 1) LevelTime -= 1;
  const int t = static_cast<int>(LevelTime);
  if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = FormatTime(t);
  if (LevelTime > 0 && LevelTime <= kCountdownSeconds) {
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = Color(1, 0, 0, 1);
    SetShown(SFX_Elements.CoundDownSFX, true);
  } else if (LevelTime == 0 && !GameManager::Instance().IsLost() && Objectives >= 1) {
    // The loss and its cause are recorded before OnLevelCheck, which returns early while
    // objectives remain and GameStatus is not lost. The IsLost test above keeps later ticks, which
    // still find LevelTime at 0, from ending the mission again.
    GameManager::Instance().GameStatus = GameManager::kLoose;
    SetFailureCause(kTimeOut);
    SetShown(SFX_Elements.CoundDownSFX, false);
    OnLevelCheck();
  }
}

// Each call takes one off the count, so an objective must report its end only once. A scene
// without a LevelManager still gets the marker and object cleanup.
void LevelManager::ObjectiveDestroyed(GameObject& objective, float destroyDelay) {
  World& world = objective.world();
  if (auto* level = world.FindObjectOfType<LevelManager>()) {
    level->Objectives -= 1;
    level->OnLevelCheck();
  }
  // Markers go at once, even when the object itself stays for destroyDelay.
  for (auto* marker : objective.GetComponentsInChildren<kits::MinimapMarker>())
    marker->RemoveMarker();
  // A negative delay leaves the object's removal to the caller.
  if (destroyDelay >= 0) world.Destroy(&objective, destroyDelay);
}

namespace {

// Lets the kits report to the game through the LevelHost interface, without knowing LevelManager.
class LevelManagerHost final : public kits::LevelHost {
 public:
  // Looks the controller up by object name, so the level scene's object must be called exactly
  // "GameController"; otherwise the result is null.
  Component* Controller(World& world) override {
    GameObject* go = world.Find("GameController");
    return go ? go->GetComponent<LevelManager>() : nullptr;
  }
  void HeroDown(Component* controller) override {
    GameManager::Instance().GameStatus = GameManager::kLoose;
    // The loss above is recorded in any case. The cast yields null for a missing or different
    // controller, and then no result sequence starts from here.
    if (auto* level = dynamic_cast<LevelManager*>(controller)) {
      level->SetFailureCause(LevelManager::kHeroDown);
      level->OnLevelCheck();
    }
  }
  void ObjectiveDestroyed(GameObject& objective, float destroyDelay) override {
    LevelManager::ObjectiveDestroyed(objective, destroyDelay);
  }
};

}  // namespace

kits::LevelHost& LevelManager::Host() {
  static LevelManagerHost host;
  return host;
}

void LevelManager::OnLevelCheck() {
  // Reached after every destroyed objective, so going from 3 to 2 normally ends here.
  if (Objectives > 0 && !GameManager::Instance().IsLost()) return;
  SetShown(SFX_Elements.Background_SFX, false);
  // Comes before the result clip because it disables the scene's sources and then enables
  // FXAudioSource again for PlayOneShot.
  StopAllSounds();
  const bool complete = Objectives <= 0;
  Log::Info(complete ? "LevelManager: objectives done, complete sound"
                     : "LevelManager: mission lost, failed sound");
  if (AudioSource* fx = SFX_Elements.FXAudioSource.get()) {
    const auto& clip = complete ? SFX_Elements.LevelCompleteSFX : SFX_Elements.LevelFailedSFX;
    if (clip) fx->PlayOneShot(clip);
  }
  StartCoroutine(OnLevelStatus());
}

void LevelManager::SetFailureCause(std::string_view cause) {
  if (cause != kTimeOut && cause != kHeroDown && cause != kJetDown) {
    Log::Warning("LevelManager: unknown failure cause \"" + std::string(cause) + "\"");
    return;
  }
  // The first cause stays: a hero who falls after the time ran out does not change the reason
  // shown.
  if (failureCause_.empty()) failureCause_ = cause;
}

void LevelManager::ShowFailureReason() {
  Text* reason = FailureTexts.Reason_txt.get();
  if (!reason) return;
  const std::string* text = failureCause_ == kTimeOut    ? &FailureTexts.TimeOut
                            : failureCause_ == kHeroDown ? &FailureTexts.HeroDown
                            : failureCause_ == kJetDown  ? &FailureTexts.JetDown
                                                         : nullptr;
  // A loss nobody explained keeps the panel's own line.
  if (text && !text->empty()) reason->text = *text;
}

void LevelManager::StopAllSounds() {
  allAudioSource.clear();
  for (AudioSource* s : world().FindObjectsOfType<AudioSource>()) allAudioSource.emplace_back(s);
  for (const Ref<AudioSource>& s : allAudioSource)
    if (AudioSource* a = s.get()) a->SetEnabled(false);
  // The sweep above may have disabled this source along with the others.
  if (AudioSource* fx = SFX_Elements.FXAudioSource.get()) fx->SetEnabled(true);
}

Routine LevelManager::OnLevelStatus() {
  co_await WaitForSeconds(kResultDelay);
  // The timer keeps ticking during the delay and can switch the countdown sound back on, so it is
  // cancelled before that sound is hidden.
  CancelInvoke();
  SetShown(SFX_Elements.CoundDownSFX, false);
  if (GameManager::Instance().IsLost()) {
    ShowFailureReason();
    SetShown(Game_Elements.LevelFailed, true);
  } else {
    // Progress is saved on a win only, before the panel offers a way out of the scene.
    UpdateLevel();
    if (Current == static_cast<int>(Levels.size()))
      SetShown(Game_Elements.FinalComplete, true);
    else
      SetShown(Game_Elements.LevelComplete, true);
  }
  RequestInterstitial();
  Time::SetTimeScale(0);
}

// Moves progress on only when the mission played is the one stored. With 10 missions and level 4
// stored, winning 4 stores 5, replaying 2 changes nothing, and 10 is never passed.
void LevelManager::UpdateLevel() {
  Preferences& prefs = Preferences::Instance();
  if (Current == prefs.Level() && Current < static_cast<int>(Levels.size()))
    prefs.SetLevel(prefs.Level() + 1);
}

// A scene with a negative build index cannot be loaded by number, so its path is used.
void LevelManager::ReloadScene() {
  Scene active = SceneManager::GetActiveScene();
  if (active.buildIndex >= 0)
    SceneManager::LoadScene(active.buildIndex);
  else
    SceneManager::LoadScene(active.path);
}

// A scene load takes a few frames: a burst of taps on a result button would otherwise ask for
// it again each time (and NextLevel would skip missions). The first one that leaves wins.
bool LevelManager::Leave() {
  if (leaving_) return false;
  leaving_ = true;
  return true;
}

// GameManager's CurrentLevel stays as it is, so the reloaded scene plays the same mission.
void LevelManager::RetryLevel() {
  SetShown(miniMap, false);
  if (!Leave()) return;
  SetShown(Game_Elements.LoadingScreen, true);
  ReloadScene();
}

void LevelManager::NextLevel() {
  SetShown(miniMap, false);
  // The last-mission test stands before Leave(), so a tap on Next there does not use up the single
  // departure and block Retry or MainMenu.
  if (Current == static_cast<int>(Levels.size()) || !Leave()) return;
  // Raised before the reload, because the new scene's Start reads it to choose the mission.
  GameManager::Instance().CurrentLevel += 1;
  SetShown(Game_Elements.LoadingScreen, true);
  ReloadScene();
}

void LevelManager::MainMenu() {
  SetShown(miniMap, false);
  if (!Leave()) return;
  SetShown(Game_Elements.LoadingScreen, true);
  SceneManager::LoadScene(scenes::kMainMenu);
}

void Level_Data::Describe(RecordBuilder<Level_Data>& r) {
  r.Field("LevelObject", &Level_Data::LevelObject)
      .Field("SpawnPoint", &Level_Data::SpawnPoint)
      .Field("Objective", &Level_Data::Objective)
      .Field("isTimeBased", &Level_Data::isTimeBased)
      .Field("LevelTime", &Level_Data::LevelTime)
      .Field("Instruction", &Level_Data::Instruction);
}

void Game_Dialogues::Describe(RecordBuilder<Game_Dialogues>& r) {
  r.Field("LevelComplete", &Game_Dialogues::LevelComplete)
      .Field("FinalComplete", &Game_Dialogues::FinalComplete)
      .Field("LevelFailed", &Game_Dialogues::LevelFailed)
      .Field("GameExit", &Game_Dialogues::GameExit)
      .Field("Instruction_Panel", &Game_Dialogues::Instruction_Panel)
      .Field("LoadingScreen", &Game_Dialogues::LoadingScreen)
      .Field("Timer", &Game_Dialogues::Timer)
      .Field("Timer_txt", &Game_Dialogues::Timer_txt)
      .Field("InstructionText", &Game_Dialogues::InstructionText);
}

void SFX_Objects::Describe(RecordBuilder<SFX_Objects>& r) {
  r.Field("Background_SFX", &SFX_Objects::Background_SFX)
      .Field("FXAudioSource", &SFX_Objects::FXAudioSource)
      .Field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
      .Field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
      .Field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
}

void Failure_Texts::Describe(RecordBuilder<Failure_Texts>& r) {
  r.Field("Reason_txt", &Failure_Texts::Reason_txt)
      .Field("TimeOut", &Failure_Texts::TimeOut)
      .Field("HeroDown", &Failure_Texts::HeroDown)
      .Field("JetDown", &Failure_Texts::JetDown);
}

// Exposes members by string, so a rename in C++ must keep the string or change its users too. The
// private failureCause_ is listed without its underscore, while leaving_ and allAudioSource are
// working state and stay unlisted.
void LevelManager::Describe(TypeInfo<LevelManager>& t) {
  t.Field("PlayerMain", &LevelManager::PlayerMain)
      .Field("Game_Elements", &LevelManager::Game_Elements)
      .Field("SFX_Elements", &LevelManager::SFX_Elements)
      .Field("Levels", &LevelManager::Levels)
      .Field("Current", &LevelManager::Current)
      .Field("isTimerEnabled", &LevelManager::isTimerEnabled)
      .Field("LevelTime", &LevelManager::LevelTime)
      .Field("Objectives", &LevelManager::Objectives)
      .Field("miniMap", &LevelManager::miniMap)
      .Field("FailureTexts", &LevelManager::FailureTexts)
      .Field("failureCause", &LevelManager::failureCause_)
      .Method("OnLevelCheck", &LevelManager::OnLevelCheck)
      .Method("SetFailureCause", &LevelManager::SetFailureCause)
      .Method("ShowInstruction", &LevelManager::ShowInstruction)
      .Method("HideInstruction", &LevelManager::HideInstruction)
      .Method("PauseGame", &LevelManager::PauseGame)
      .Method("ResumeGame", &LevelManager::ResumeGame)
      .Method("RetryLevel", &LevelManager::RetryLevel)
      .Method("NextLevel", &LevelManager::NextLevel)
      .Method("MainMenu", &LevelManager::MainMenu);
}

}  // namespace sw::game
