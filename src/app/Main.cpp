// stormwing: the game in a window (`play`) or the headless runner (`sim`).
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>

#include <CLI/CLI.hpp>

#include "app/Bot.h"
#include "app/Play.h"
#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/ads/AdService.h"

namespace {

// CLI11 would wrap "-1" into an unsigned seed; say what is expected instead.
const CLI::Validator kWhole(
    [](std::string& s) -> std::string {
      uint64_t v = 0;
      const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (!s.empty() && ec == std::errc() && end == s.data() + s.size()) return "";
      return "expected a whole number from 0 to 18446744073709551615, got '" + s + "'";
    },
    "");  // the help says UINT already; a range here read as "UINT:0..=1"

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Stormwing: super-powered heroes on foot and jets in the air."};
  app.require_subcommand(0, 1);
  // One --help shows every subcommand's options.
  app.set_help_flag();
  app.set_help_all_flag("-h,--help", "Print this help (all commands) and exit");
  std::string dataDir, assets;
  app.add_option("--data-dir", dataDir,
                 "Folder for saved progress (default: $STORMWING_DATA_DIR, "
                 "$XDG_DATA_HOME/stormwing or ~/.local/share/stormwing)");
  app.add_option("--assets", assets, "The game's data folder (scenes, templates, sounds)");

  sw::RunOptions sim;
  auto* simCmd = app.add_subcommand("sim", "Run a scene headless and print fields as JSON lines");
  simCmd->add_option("--scene", sim.scene, "Build index or scene file")->capture_default_str();
  simCmd->add_option("--seed", sim.seed, "Random seed")->capture_default_str()->check(kWhole);
  simCmd->add_option("--dt", sim.dt, "Frame time [s]")->capture_default_str();
  simCmd->add_option("--frames", sim.frames, "Frames to run")->capture_default_str();
  simCmd->add_option("--input", sim.inputFile, "Input timeline (JSON lines)");
  simCmd->add_option("--record", sim.recordFile,
                     "Write the input the run was fed (the timeline's, the bot's), with the seed, "
                     "to this file (JSON lines that `sim --input` runs again)");
  simCmd->add_option("--dump", sim.dump, "PATH:Component.field,... to print");
  simCmd->add_option("--every", sim.every, "Print every K frames")->capture_default_str();
  simCmd->add_flag("--log", sim.log, "Echo the debug log to stderr");
  simCmd->add_option("--shot", sim.shotFile, "Render a frame to this PNG");
  simCmd->add_option("--shot-frame", sim.shotFrame, "Frame to render (default: the last)");
  simCmd->add_option("--width", sim.width, "Screen width for --shot and --stats [px]")
      ->capture_default_str();
  simCmd->add_option("--height", sim.height, "Screen height for --shot and --stats [px]")
      ->capture_default_str();
  simCmd->add_flag("--stats", sim.stats,
                   "Draw every frame offscreen and print its figures (draw calls, triangles, CPU "
                   "time) as a last JSON line");

  sw::PlayOptions play;
  auto* playCmd = app.add_subcommand("play", "Play in a window (the default)");
  playCmd->add_option("--scene", play.scene, "Build index or scene file to start in")
      ->capture_default_str();
  playCmd->add_flag("--fullscreen", play.fullscreen, "Fill the screen");
  playCmd->add_option("--width", play.width, "Window width [px]")->capture_default_str();
  playCmd->add_option("--height", play.height, "Window height [px]")->capture_default_str();
  playCmd->add_option("--seed", play.seed, "Random seed (default: from the clock)")->check(kWhole);
  playCmd->add_option("--frames", play.maxFrames, "Quit after this many frames (smoke tests)")
      ->check(kWhole);
  playCmd->add_option("--record", play.record,
                      "Write the run's input, with the seed, to this file (JSON lines that "
                      "`sim --input` and `play --replay` run again)");
  playCmd->add_option("--replay", play.replay, "Play a recording instead of the window's input");
  playCmd->add_option("--dump", play.dump, "PATH:Component.field,... to print (as sim does)");
  playCmd->add_option("--every", play.every, "Print every K frames")->check(kWhole);
  playCmd
      ->add_option("--dt", play.dt,
                   "Step this much game time each frame instead of the real frame time [s] "
                   "(with --seed, a bot's run repeats)")
      ->check(CLI::Range(0.001, 0.1));
  bool playLog = false;
  playCmd->add_flag("--log", playLog, "Echo the debug log to stderr");
  playCmd->add_flag("--stats", play.stats,
                    "Show the frame figures (frame time, draw calls, triangles); F3 toggles them");
  for (CLI::App* cmd : {simCmd, playCmd}) {
    for (const char* side : {"width", "height"})
      cmd->get_option(std::string("--") + side)
          ->check(CLI::Range(sw::StartRangeOf(side).min, sw::StartRangeOf(side).max));
    // --data-dir and --assets may come after the subcommand too.
    cmd->fallthrough();
  }

  // The level scene started directly: mission and hero as the selection screen would set them.
  int mission = 0, hero = -1;
  bool noAds = false, bot = false;
  std::string botKind;
  for (CLI::App* cmd : {simCmd, playCmd}) {
    cmd->add_option("--mission", mission, "Mission number to play, from 1")
        ->check(CLI::Range(sw::StartRangeOf("mission").min, sw::StartRangeOf("mission").max));
    cmd->add_option("--hero", hero, "Hero to play, from 0")
        ->check(CLI::Range(sw::StartRangeOf("hero").min, sw::StartRangeOf("hero").max));
    cmd->add_flag("--no-ads", noAds, "No ads (also STORMWING_NO_ADS=1)");
    cmd->add_option("--bot", botKind,
                    "A bot plays, through the same stick, buttons and taps as a player; "
                    "`--bot human` plays with a person's limits (reaction, taps a second, aim)")
        ->expected(0, 1)
        ->check(CLI::IsMember({"", "human"}));
  }

  CLI11_PARSE(app, argc, argv);
  // An empty value (an unset variable in a script) would quietly mean the default, or nothing.
  for (auto [cmd, option] : {std::pair<CLI::App*, const char*>{&app, "--data-dir"},
                             {playCmd, "--record"},
                             {simCmd, "--record"}})
    if (cmd->count(option) && cmd->get_option(option)->as<std::string>().empty()) {
      std::cerr << option << ": expected " << (cmd == &app ? "a folder" : "a file") << ", got ''\n";
      return 2;
    }
  bot = simCmd->count("--bot") > 0 || playCmd->count("--bot") > 0;
  const bool humanBot = botKind == "human";
  // A recording starts where it was made (seed, scene, mission, hero) and runs its frames;
  // what the command line says wins. The file is read once, here: it may be a pipe.
  std::string inputError;
  auto startFrom = [&](CLI::App* cmd, const std::string& file,
                       std::optional<std::vector<sw::InputEvent>>& timeline, uint64_t& seed,
                       std::string& scene, int* width, int* height) -> std::optional<sw::RunStart> {
    if (file.empty()) return std::nullopt;
    try {
      timeline = sw::ReadInputTimeline(file);
    } catch (const std::exception& e) {
      inputError = e.what();
      return std::nullopt;
    }
    const sw::RunStart start = sw::ReadRunStart(*timeline);
    if (!start.found) return std::nullopt;
    if (cmd->count("--seed") == 0) seed = start.seed;
    if (cmd->count("--scene") == 0) scene = start.scene;
    if (cmd->count("--mission") == 0) mission = start.mission;
    if (cmd->count("--hero") == 0) hero = start.hero;
    if (start.width > 0 && cmd->count("--width") == 0) *width = start.width;
    if (start.height > 0 && cmd->count("--height") == 0) *height = start.height;
    return start;
  };
  if (*simCmd)
    if (auto start = startFrom(simCmd, sim.inputFile, sim.timeline, sim.seed, sim.scene, &sim.width,
                               &sim.height);
        start && start->frames >= 0 && simCmd->count("--frames") == 0)
      sim.frames = start->frames;
  const bool fromRecording = *playCmd && startFrom(playCmd, play.replay, play.replayTimeline,
                                                   play.seed, play.scene, &play.width, &play.height)
                                             .has_value();
  if (!inputError.empty()) {
    std::cerr << inputError << "\n";
    return 2;
  }
  play.mission = mission;
  play.hero = hero;
  if (!dataDir.empty()) sw::SavedData::SetDirectory(dataDir);
  if (!assets.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(assets, ec)) {
      std::cerr << "--assets: expected the game's data folder, got '" << assets << "'\n";
      return 2;
    }
    sw::Assets::SetDataRoot(assets);
  }
  // Opened now, so that a save folder that cannot be used is said at once (on stderr, by the
  // store), not when the first progress is lost.
  sw::SavedData::Store();
  sw::game::RegisterAllTypes();
  if (noAds) sw::kits::AdService::SetDisabled(true);
  if (mission > 0) sw::game::GameManager::Instance().CurrentLevel = mission;
  if (hero >= 0) sw::game::LevelSelect::selectedCharacter = hero;
  // The level would play its last mission or the first hero instead; say so and stop. Not
  // given on the command line, they came from the recording's first line.
  CLI::App* cmd = *simCmd ? simCmd : playCmd;
  const std::string recording = *simCmd ? sim.inputFile : play.replay;
  auto from = [&](const char* option) {
    return cmd->count(option) || recording.empty() ? std::string(option) : recording;
  };
  sw::Hooks().afterLoad = [mission, hero, missionFrom = from("--mission"),
                           heroFrom = from("--hero")](sw::World& world, std::string& error) {
    for (const auto* levels : world.FindObjectsOfType<sw::game::LevelManager>(true))
      if (const int n = static_cast<int>(levels->Levels.size()); n > 0 && mission > n)
        error = missionFrom + ": no mission " + std::to_string(mission) + " (the level has 1 to " +
                std::to_string(n) + ")";
    for (const auto* spawner : world.FindObjectsOfType<sw::game::SpawnPrefabs>(true))
      if (const int n = static_cast<int>(spawner->players.size()); n > 0 && hero >= n)
        error = heroFrom + ": no hero " + std::to_string(hero) + " (the level has 0 to " +
                std::to_string(n - 1) + ")";
    return error.empty();
  };

  if (*simCmd) {
    // Headless runs make no sound; keep the audio library from probing sound cards.
    setenv("ALSOFT_DRIVERS", "null", 0);
    sim.mission = mission;
    sim.hero = hero;
    sw::InstallEngineHooks(sim);
    if (bot) {
      sw::bot::HumanLimits limits;
      limits.seed = sim.seed;
      auto player =
          humanBot ? std::make_shared<sw::bot::Bot>(limits) : std::make_shared<sw::bot::Bot>();
      sw::Hooks().beforeStep = [player](sw::World& world) { player->Frame(world); };
    }
    return sw::RunHeadless(sim, std::cout, std::cerr);
  }
  play.bot = bot;
  play.humanBot = humanBot;
  if (playLog) sw::Log::SetEcho(true);
  // A chosen mission starts in the level scene itself, as if picked on the selection screen.
  if (mission > 0 && playCmd->count("--scene") == 0 && !fromRecording) play.scene = "3";
  // A replay's clicks go through the interface as the runner's do.
  if (!play.replay.empty()) sw::InstallEngineHooks(sw::RunOptions{});
  bool noWindow = false;
  int status = sw::RunWindowedGame(play, &noWindow);
  if (noWindow && play.replay.empty() && play.record.empty()) {
    // No display: show that the game runs, headless, rather than nothing at all.
    std::cout << "No window could be opened; running the start scene headless instead.\n";
    sim.scene = play.scene;
    sim.frames = 120;
    sim.every = 0;
    sw::InstallEngineHooks(sim);
    int headless = sw::RunHeadless(sim, std::cout, std::cerr);
    if (headless == 0)
      std::cout << "Ran " << sim.frames << " frames of scene " << sim.scene << ".\n";
    return headless;
  }
  return status;
}
