/*
 * Plays missions of the real level scene and checks how the level manager takes them from briefing
 * to result. Play loads a mission and runs its first frame; a test that alters the mission's data
 * holds that frame back, makes its change and then runs it. HideInstruction sets the frozen clock
 * going. Tests win by having Kill bring Objectives to zero, and lose by letting time run out,
 * downing the hero, or setting GameStatus and calling OnLevelCheck; the result panel follows two
 * seconds later. GameManager and Preferences outlive a scene load, so what one mission leaves
 * there meets the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyScript.h"
#include "kits/ads/AdService.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/PlayerController.h"

namespace sw::game::testing {
namespace {

using LevelFlow = LevelFixture;

// Destroys the next n live objectives of the mission being played: soldiers, then melee
// enemies (their death pass counts them at once).
void Kill(World& world, int n) {
  // The dead are passed over, so a second call goes on with whoever is left: a test can kill all
  // but one, wait, and then kill the last.
  for (EnemyScript* s : world.FindObjectsOfType<EnemyScript>()) {
    if (n == 0) return;
    if (s->isdead) continue;
    s->ApplyDamage(static_cast<int>(s->health));
    --n;
  }
  // Asleep ones too (the training's brute, until his turn).
  for (kits::EnemyAI* e : world.FindObjectsOfType<kits::EnemyAI>(true)) {
    if (n == 0) return;
    // The search takes in inactive objects as well, so enemies that are not active in the
    // hierarchy have to be skipped here, or they would use up n without being part of the mission
    // in play.
    if (e->dead() || !e->gameObject()->activeInHierarchy()) continue;
    // No frame runs in here: emptying the health and calling SelectTarget by hand makes the enemy
    // take note of its death now, so callers can check Objectives right after Kill.
    e->currentHealth = 0;
    e->SelectTarget();
    --n;
  }
  // A fatal assertion in a helper ends the helper, not the test that called it; the test runs on
  // with its count too high and fails there as well.
  ASSERT_EQ(n, 0) << "not enough objectives left";
}

TEST_F(LevelFlow, BriefingFreezesTheMissionAtItsSpawnPoint) {
  LevelManager& lm = Play(3, 1);
  // Missions are numbered from 1 and Levels from 0, so mission 3 is entry 2.
  const Level_Data& m = lm.Levels[2];
  EXPECT_EQ(lm.current(), 3);
  EXPECT_EQ(lm.Objectives, m.Objective);
  EXPECT_TRUE(Shown(m.LevelObject));
  EXPECT_FALSE(Shown(lm.Levels[0].LevelObject));
  EXPECT_TRUE(Shown(lm.Game_Elements.Instruction_Panel));
  EXPECT_EQ(lm.Game_Elements.InstructionText->text, m.Instruction);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_TRUE(Shown(lm.miniMap));

  ASSERT_TRUE(SpawnPrefabs::currentPlayer);
  EXPECT_TRUE(lm.PlayerMain == SpawnPrefabs::currentPlayer);
  const Vector3 p = lm.PlayerMain->transform()->position();
  const Vector3 s = m.SpawnPoint->position();
  EXPECT_NEAR(p.x, s.x, 1e-3f);
  EXPECT_NEAR(p.z, s.z, 1e-3f);

  // The first timer call comes at once, during the briefing, and the count then stands still.
  EXPECT_TRUE(Shown(lm.Game_Elements.Timer));
  // With a LevelTime of 60 the label would read 00:59 from the first frame on.
  const std::string first = LevelManager::FormatTime(static_cast<int>(m.LevelTime) - 1);
  EXPECT_EQ(lm.Game_Elements.Timer_txt->text, first);
  // Two seconds' worth of frames, but at time scale 0 no game time passes and no further timer
  // call comes due.
  Frames(120);
  EXPECT_EQ(lm.Game_Elements.Timer_txt->text, first);

  lm.HideInstruction();
  EXPECT_FALSE(Shown(lm.Game_Elements.Instruction_Panel));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(LevelFlow, BriefingIsSeenFromBehindTheHeroOnHisSpawnPoint) {
  for (int mission = 1; mission <= 4; ++mission) {
    SCOPED_TRACE(mission);
    LevelManager& lm = Play(mission);
    ASSERT_NE(Camera::main(), nullptr);
    // Play has run a single frame and the briefing holds time still, so the camera must already be
    // in place and cannot be easing towards it.
    const Transform& eye = *Camera::main()->transform();
    const Transform& spawn = *lm.Levels[mission - 1].SpawnPoint;
    const Vector3 toHero = lm.PlayerMain->transform()->position() - eye.position();
    EXPECT_LT(Magnitude(toHero), 10.0f);
    // The first bound keeps the hero within about 26 degrees of the middle of the view, the second
    // keeps the view within about 45 degrees of the way the spawn point faces.
    EXPECT_GT(Dot(Normalized(toHero), eye.forward()), 0.9f);
    EXPECT_GT(Dot(eye.forward(), spawn.forward()), 0.7f);
  }
}

TEST_F(LevelFlow, UntimedMissionHasNoTimer) {
  // The first frame is held back because the manager decides there whether to start the timer; a
  // change to isTimeBased has to come before it.
  LevelManager& lm = Play(2, 0, false);
  lm.Levels[1].isTimeBased = false;
  Frames(1);
  EXPECT_FALSE(lm.timerEnabled());
  EXPECT_FALSE(Shown(lm.Game_Elements.Timer));
  EXPECT_FALSE(lm.IsInvoking());
  lm.HideInstruction();
  Seconds(120);
  EXPECT_FALSE(GameManager::Instance().IsLost());
  EXPECT_FALSE(Shown(lm.Game_Elements.LevelFailed));
}

TEST_F(LevelFlow, TimerTurnsRedAtFifteenSecondsAndLosesAtZero) {
  LevelManager& lm = Play(3, 0, false);
  // Set before the first frame, which copies the time and makes the first timer call: the count is
  // at 59 when the briefing closes.
  lm.Levels[2].LevelTime = 60;
  Frames(1);
  lm.HideInstruction();
  Text& label = *lm.Game_Elements.Timer_txt;
  const Color start = label.color;
  // 43 more calls bring 59 down to 16. The extra half second puts each check midway between two
  // calls, so a frame's rounding cannot tip it either way.
  Seconds(43.5f);
  EXPECT_EQ(label.text, "00:16");
  EXPECT_EQ(label.color, start);
  EXPECT_FALSE(Shown(lm.SFX_Elements.CoundDownSFX));
  Seconds(1);
  EXPECT_EQ(label.text, "00:15");
  EXPECT_EQ(label.color, Color(1, 0, 0, 1));
  EXPECT_TRUE(Shown(lm.SFX_Elements.CoundDownSFX));

  Log::Capture log;
  Seconds(15);  // 59.5 s after the start: the count has reached 0
  EXPECT_EQ(label.text, "00:00");
  EXPECT_TRUE(GameManager::Instance().IsLost());
  EXPECT_FALSE(Shown(lm.SFX_Elements.CoundDownSFX));
  EXPECT_TRUE(log.Contains("failed sound"));
  EXPECT_FALSE(Shown(lm.Game_Elements.LevelFailed));
  // Zero came half a second ago, at 59 s, so the panel is due at 61 s and this wait ends at 61.6
  // s.
  Seconds(2.1f);
  EXPECT_TRUE(Shown(lm.Game_Elements.LevelFailed));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Neither the timer nor the result may be left pending once the panel is up, and a loss unlocks
  // no mission.
  EXPECT_FALSE(lm.IsInvoking());
  EXPECT_EQ(Preferences::Instance().Level(), 1);
}

// The failed panel says why: each way of losing a mission, played out, and the first cause
// reported stands when a second loss follows within the result wait.
TEST_F(LevelFlow, FailedPanelSaysWhyTheMissionWasLost) {
  // Play has taken the melee enemies' damage away, so it is given back here. The hero is looked at
  // every half second for up to 30 s, which leaves the loop soon after his death and well inside
  // the result wait.
  const std::function<void()> heroDies = [this] {
    for (kits::EnemyAI* e : world_->FindObjectsOfType<kits::EnemyAI>()) e->attackDamage = 40;
    // The brutes stand off until they see him: he walks up to the first.
    Transform* brute = world_->FindObjectsOfType<kits::EnemyAI>().front()->transform();
    SpawnPrefabs::currentPlayer->transform()->SetPosition(brute->position() +
                                                          brute->forward() * 2.0f);
    auto* hero = SpawnPrefabs::currentPlayer->GetComponent<kits::PlayerController>();
    for (int i = 0; i < 60 && !hero->isDead; ++i) Seconds(0.5f);
    ASSERT_TRUE(hero->isDead) << "the brutes never got the hero";
  };
  // A tenth of a second lets the controller notice the empty health while staying far below the
  // two seconds of the result wait.
  const std::function<void()> heroFalls = [this] {
    SpawnPrefabs::currentPlayer->GetComponent<kits::PlayerController>()->currentHealth = 0;
    Seconds(0.1f);
  };
  // The first timer call came during the briefing, so the count reaches zero a second before this
  // wait is over. A step that follows therefore falls about one second into the result wait, as
  // the last case needs.
  const std::function<void()> timeRunsOut = [this] {
    Seconds(level().Levels[level().current() - 1].LevelTime);
  };
  // Reports the loss by hand, without flying a jet: the status and the cause are in place before
  // OnLevelCheck acts on them.
  const std::function<void()> jetLost = [this] {
    LevelManager& lm = level();
    GameManager::Instance().GameStatus = GameManager::kLoose;
    lm.SetFailureCause(LevelManager::kJetDown);
    lm.OnLevelCheck();
  };
  struct Case {
    const char* name;
    int mission;
    std::vector<std::function<void()>> steps;
    // A pointer to member names the expected text, so the wording itself is read from the loaded
    // scene and can change without touching the cases.
    std::string Failure_Texts::*text;
  } cases[] = {
      {"brutes knock the hero out", 2, {heroDies}, &Failure_Texts::HeroDown},
      {"the timer runs out", 3, {timeRunsOut}, &Failure_Texts::TimeOut},
      {"the jet goes down", 3, {jetLost}, &Failure_Texts::JetDown},
      {"the hero falls after time ran out", 3, {timeRunsOut, heroFalls}, &Failure_Texts::TimeOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelManager& lm = Play(c.mission);
    const Failure_Texts& texts = lm.FailureTexts;
    ASSERT_TRUE(texts.Reason_txt);
    // Empty texts would match an empty label, and if the time and hero texts were the same the
    // last case could not tell which cause had stood.
    ASSERT_FALSE(texts.TimeOut.empty() || texts.HeroDown.empty() || texts.JetDown.empty());
    ASSERT_NE(texts.TimeOut, texts.HeroDown);
    lm.HideInstruction();
    for (const auto& step : c.steps) step();
    Seconds(2.1f);
    EXPECT_TRUE(Shown(lm.Game_Elements.LevelFailed));
    EXPECT_EQ(texts.Reason_txt->text, texts.*c.text);
  }
}

TEST_F(LevelFlow, FractionalTimeNeverLosesByTime) {
  LevelManager& lm = Play(3, 0, false);
  // The calls take whole seconds off: 19.5 after the first, 0.5 after the twentieth, then -0.5.
  // The count steps over 0, the value at which the mission is lost, while the label stays at
  // 00:00.
  lm.Levels[2].LevelTime = 20.5f;
  Frames(1);
  lm.HideInstruction();
  Seconds(40);
  EXPECT_LT(lm.LevelTime, 0.0f);
  EXPECT_EQ(lm.Game_Elements.Timer_txt->text, "00:00");
  EXPECT_FALSE(GameManager::Instance().IsLost());
  EXPECT_FALSE(Shown(lm.Game_Elements.LevelFailed));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelFlow, LastObjectiveSoundsAtOnceAndShowsThePanelTwoSecondsLater) {
  LevelManager& lm = Play(2);
  lm.HideInstruction();
  Log::Capture log;
  Kill(*world_, lm.Objectives - 1);
  // Longer than the two-second result wait, so a result started one objective too early would show
  // up here.
  Seconds(3);
  EXPECT_FALSE(log.Contains("complete sound"));
  EXPECT_TRUE(Shown(lm.SFX_Elements.Background_SFX));

  Kill(*world_, 1);
  EXPECT_EQ(lm.Objectives, 0);
  EXPECT_TRUE(log.Contains("complete sound"));
  EXPECT_FALSE(Shown(lm.SFX_Elements.Background_SFX));
  // Every other sound stops; the effects source stays on for the result.
  for (auto* src : world_->FindObjectsOfType<AudioSource>(true))
    EXPECT_EQ(src->isActiveAndEnabled(), src == lm.SFX_Elements.FXAudioSource.get()) << src->name();

  // 1.9 s and then 0.2 s more close in on the two-second wait from both sides.
  Seconds(1.9f);
  EXPECT_FALSE(Shown(lm.Game_Elements.LevelComplete));
  EXPECT_EQ(Time::timeScale(), 1.0f);  // play goes on while the result waits
  Seconds(0.2f);
  EXPECT_TRUE(Shown(lm.Game_Elements.LevelComplete));
  EXPECT_FALSE(Shown(lm.Game_Elements.FinalComplete));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // Compared exactly: at time scale 0 a frame adds nothing at all to the world's time.
  const double frozen = world_->time().time;
  Frames(60);
  EXPECT_EQ(world_->time().time, frozen);
}

TEST_F(LevelFlow, ResultFollowsTheStatusAtTheEndOfTheWait) {
  // The sound follows Objectives at each report, the panel follows GameStatus 2 s after the
  // first; on the timed mission the count stops with the last objective.
  struct Case {
    const char* name;
    bool killFirst, loss;
    const char* sounds;  // in the order played
    bool failed;
  } cases[] = {
      {"won", true, false, "complete;", false},
      {"hero dies within the wait", true, true, "complete;complete;", true},
      // Every report after a loss gets past the check: three more failed sounds, then
      // the complete one for the last objective.
      {"objectives go after a loss", false, true, "failed;failed;failed;failed;complete;", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old world goes before the run is started anew, and the unlocked mission is stored before
    // the new world is made. With 3 unlocked and 3 played, a win must give 4 and a loss must leave
    // 3.
    world_.reset();
    StartNewRun();
    Preferences::Instance().SetLevel(3);
    NewWorld();
    LevelManager& lm = Play(3);
    lm.HideInstruction();
    Seconds(3);
    Log::Capture log;
    auto die = [&] {
      GameManager::Instance().GameStatus = GameManager::kLoose;
      lm.OnLevelCheck();
    };
    // The expected sounds rest on this mission having four objectives: one failed sound for the
    // loss, one for each of the first three kills, and the complete one for the fourth.
    if (!c.killFirst) die();
    Kill(*world_, lm.Objectives);
    const float left = lm.LevelTime;
    Seconds(1);
    EXPECT_EQ(lm.LevelTime, left);
    // One second into the wait. The second report must not start the wait over: the panel is still
    // due two seconds after the first report, and the check below comes at 2.1 s.
    if (c.killFirst && c.loss) die();
    std::string sounds;
    for (const auto& l : log.lines())
      if (l.text.find(" sound") != std::string::npos)
        sounds += l.text.find("complete") != std::string::npos ? "complete;" : "failed;";
    EXPECT_EQ(sounds, c.sounds);
    Seconds(1.1f);
    EXPECT_EQ(Shown(lm.Game_Elements.LevelFailed), c.failed);
    EXPECT_EQ(Shown(lm.Game_Elements.LevelComplete), !c.failed);
    EXPECT_EQ(Preferences::Instance().Level(), c.failed ? 3 : 4);
    EXPECT_EQ(Time::timeScale(), 0.0f);
  }
}

TEST_F(LevelFlow, StatusIsComparedExactly) {
  LevelManager& lm = Play(2);
  lm.HideInstruction();
  Log::Capture log;
  // Near misses in case, spelling and a trailing space: none may count as a loss, so neither a
  // sound nor, after 3 s, a panel may come.
  for (const char* status : {"loose", "LOOSE", "Lose", "Loose "}) {
    GameManager::Instance().GameStatus = status;
    lm.OnLevelCheck();
  }
  Seconds(3);
  EXPECT_FALSE(log.Contains("sound"));
  EXPECT_TRUE(Shown(lm.SFX_Elements.Background_SFX));
  EXPECT_FALSE(Shown(lm.Game_Elements.LevelFailed));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(LevelFlow, WinningTheHighestMissionUnlocksTheNextAndPersists) {
  // The number of missions is read from the scene, so the cases hold when missions are added.
  const int last = static_cast<int>(Play(1).Levels.size());
  struct Case {
    int unlocked, played, expected;
  } cases[] = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 2, 4}, {last, last, last}};
  for (const Case& c : cases) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", played " + std::to_string(c.played));
    world_.reset();
    StartNewRun();
    Preferences::Instance().SetLevel(c.unlocked);
    NewWorld();
    LevelManager& lm = Play(c.played);
    lm.HideInstruction();
    Kill(*world_, lm.Objectives);
    Seconds(2.1f);
    EXPECT_EQ(Preferences::Instance().Level(), c.expected);
    EXPECT_EQ(Shown(lm.Game_Elements.FinalComplete), c.played == last);
    EXPECT_EQ(Shown(lm.Game_Elements.LevelComplete), c.played != last);
    // A new run reads it back from the store on disk.
    StartNewRun();
    EXPECT_EQ(Preferences::Instance().Level(), c.expected);
  }
}

TEST_F(LevelFlow, NextLevelOnTheLastMissionOnlyHidesTheMinimap) {
  const int last = static_cast<int>(Play(1).Levels.size());
  Preferences::Instance().SetLevel(last);
  LevelManager& lm = Play(last);
  lm.HideInstruction();
  Kill(*world_, lm.Objectives);
  Seconds(2.1f);
  ASSERT_TRUE(Shown(lm.Game_Elements.FinalComplete));
  lm.NextLevel();
  Frames(2);
  EXPECT_FALSE(Shown(lm.miniMap));
  EXPECT_FALSE(Shown(lm.Game_Elements.LoadingScreen));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, last);
  // level() looks the manager up again; the same address means the scene was not replaced.
  EXPECT_EQ(&level(), &lm);  // no reload
}

TEST_F(LevelFlow, NextLevelReloadsWithTheFollowingMission) {
  LevelManager& lm = Play(2);
  lm.HideInstruction();
  Kill(*world_, lm.Objectives);
  Seconds(2.1f);
  lm.NextLevel();
  // Checked before any frame runs, since the scene change comes with the frames that follow.
  EXPECT_TRUE(Shown(lm.Game_Elements.LoadingScreen));
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  Frames(2);
  // The reload replaces the manager along with its scene, so lm is not to be used from here on.
  LevelManager& next = level();
  EXPECT_EQ(next.current(), 3);
  EXPECT_TRUE(Shown(next.Game_Elements.Instruction_Panel));
  EXPECT_TRUE(Shown(next.Levels[2].LevelObject));
}

TEST_F(LevelFlow, RetrySpawnsAFreshHero) {
  LevelManager& lm = Play(2, 1);
  lm.HideInstruction();
  // A Ref turns false when its object is destroyed, which is how the test sees below that the old
  // hero is gone.
  Ref<GameObject> first = SpawnPrefabs::currentPlayer;
  ASSERT_TRUE(first);
  lm.RetryLevel();
  EXPECT_FALSE(Shown(lm.miniMap));
  EXPECT_TRUE(Shown(lm.Game_Elements.LoadingScreen));
  Frames(2);
  EXPECT_FALSE(first);
  ASSERT_TRUE(SpawnPrefabs::currentPlayer);
  EXPECT_EQ(SpawnPrefabs::currentPlayer->name(), "Skyhero(Clone)");
  EXPECT_TRUE(level().PlayerMain == SpawnPrefabs::currentPlayer);
  EXPECT_EQ(level().current(), 2);
  EXPECT_EQ(level().Objectives, level().Levels[1].Objective);
}

TEST_F(LevelFlow, PauseAndResume) {
  LevelManager& lm = Play(3);
  lm.HideInstruction();
  Seconds(2);
  lm.PauseGame();
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(AudioListener::pause());
  const float left = lm.LevelTime;
  Frames(300);
  EXPECT_EQ(lm.LevelTime, left);
  lm.ResumeGame();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  // One second holds exactly one timer call wherever in its second the count was paused.
  Seconds(1);
  EXPECT_EQ(lm.LevelTime, left - 1);
}

// The back key in a mission, pressed once from each state of the panels.
TEST_F(LevelFlow, BackKeyPausesClosesDialogsAndResumes) {
  struct Case {
    const char* name;
    std::vector<const char*> shownBefore;  // beside the briefing being closed or not
    bool briefing;
    std::vector<const char*> shownAfter, hiddenAfter;
    float timeScaleAfter;
  };
  // In the result case the panel is switched on by hand, without the freeze a real result brings,
  // so a time scale of 1 afterwards means the key did nothing.
  const Case cases[] = {
      {"playing", {}, false, {"/Panels/PausePanel"}, {}, 0},
      {"paused", {"/Panels/PausePanel"}, false, {}, {"/Panels/PausePanel"}, 1},
      {"leave dialog over pause",
       {"/Panels/PausePanel", "/Panels/GameExit"},
       false,
       {"/Panels/PausePanel"},
       {"/Panels/GameExit"},
       0},
      {"settings over pause",
       {"/Panels/PausePanel", "/Panels/Settings/Panel"},
       false,
       {"/Panels/PausePanel"},
       {"/Panels/Settings/Panel"},
       0},
      {"briefing", {}, true, {"/Panels/Instruction_Panel"}, {"/Panels/PausePanel"}, 0},
      {"result",
       {"/Panels/LevelFailed"},
       false,
       {"/Panels/LevelFailed"},
       {"/Panels/PausePanel"},
       1},
  };
  auto at = [&](const char* path) {
    GameObject* go = FindUnder(world_->roots(), path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  };
  for (const Case& c : cases) {
    LevelManager& lm = Play(3);
    if (!c.briefing) lm.HideInstruction();
    for (const char* path : c.shownBefore) at(path)->SetActive(true);
    // Showing the panel does not stop time, PauseGame does. Just the first entry is looked at, so
    // the pause panel has to lead its list.
    if (!c.shownBefore.empty() && std::string(c.shownBefore[0]) == "/Panels/PausePanel")
      lm.PauseGame();
    Frames(1);
    // The key leaves a full-screen ad alone (pausing asks for one): it is closed first.
    kits::AdService& ads = kits::AdService::Instance();
    // Ticked by hand past both the close delay and the rewarded length, so that whichever ad is up
    // can be closed.
    ads.Tick(ads.settings().closeDelay + ads.settings().rewardedLength);
    ads.Close();
    ASSERT_EQ(ads.showing(), kits::AdService::Showing::None);
    Input::Get().SetKey("escape", true);
    Frames(1);
    // The key is let go again for a frame, so the next case starts with a fresh press.
    Input::Get().SetKey("escape", false);
    Frames(1);
    for (const char* path : c.shownAfter)
      EXPECT_TRUE(at(path)->activeSelf()) << c.name << ": " << path;
    for (const char* path : c.hiddenAfter)
      EXPECT_FALSE(at(path)->activeSelf()) << c.name << ": " << path;
    EXPECT_EQ(Time::timeScale(), c.timeScaleAfter) << c.name;
  }
}

TEST_F(LevelFlow, OutOfRangeMissionPlaysTheNearestOne) {
  const int last = static_cast<int>(Play(1).Levels.size());
  struct Case {
    int asked, played;
  } cases[] = {{0, 1}, {-4, 1}, {last + 1, last}, {99, last}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    LevelManager& lm = Play(c.asked);
    EXPECT_EQ(lm.current(), c.played);
    // The corrected number is written back too, so retry and next go on from the mission really
    // played.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, c.played);
    EXPECT_TRUE(Shown(lm.Levels[c.played - 1].LevelObject));
  }
}

TEST_F(LevelFlow, AdsAreAskedForAtTheirMoments) {
  // Captured before the load, because the first ad calls come while the scene starts.
  Log::Capture log;
  auto calls = [&] {
    std::string out;
    for (const auto& l : log.lines())
      if (l.text.rfind("AdService: ", 0) == 0 && l.text.find("Consent") == std::string::npos) {
        // The prefix is 11 characters long, and the name ends at the parenthesis: "AdService:
        // ShowBanner(...)" gives "ShowBanner;". The log is then cleared, so each use returns what
        // came since the last one.
        std::string call = l.text.substr(11);
        out += call.substr(0, call.find('(')) + ";";
      }
    log.Clear();
    return out;
  };
  LevelManager& lm = Play(2);
  EXPECT_EQ(calls(), "ShowBanner;HideBanner;ShowInterstitial;");
  lm.HideInstruction();
  Frames(10);
  EXPECT_EQ(calls(), "");
  lm.PauseGame();
  EXPECT_EQ(calls(), "HideBanner;ShowInterstitial;");
  lm.ResumeGame();
  Kill(*world_, lm.Objectives);
  Seconds(1.9f);
  EXPECT_EQ(calls(), "");
  Seconds(0.2f);
  EXPECT_EQ(calls(), "HideBanner;ShowInterstitial;");
}

TEST_F(LevelFlow, GameStatusIsClearedAtStartAndHealthIsKept) {
  GameManager& gm = GameManager::Instance();
  // Leftovers of an earlier mission: the status has to go, or the new one would start out lost,
  // while the health is carried over.
  gm.GameStatus = GameManager::kLoose;
  gm.playerhealthamount = 40;
  Play(2);
  EXPECT_TRUE(gm.GameStatus.empty());
  EXPECT_EQ(gm.playerhealthamount, 40.0f);
}

}  // namespace
}  // namespace sw::game::testing
