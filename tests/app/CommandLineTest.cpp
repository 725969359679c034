// The command line as a user types it: the real binary, its exit status and its stderr.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

// Runs `stormwing ARGS` from the source tree with the test environment (and env, VAR=value
// words, on top); piped, unless empty, is written into its standard input through a pipe.
Result Stormwing(const std::string& args, const std::string& env = "",
                 const std::string& piped = "") {
  const fs::path dir = fs::temp_directory_path() / ("sw-cli-" + std::to_string(getpid()));
  fs::create_directories(dir);
  if (!piped.empty()) std::ofstream(dir / "in") << piped;
  const std::string cmd = "cd " SW_SOURCE_DIR " && " +
                          (piped.empty() ? "" : "cat " + (dir / "in").string() + " | ") +
                          "env SDL_VIDEODRIVER=offscreen " + env + " " SW_BINARY_DIR "/stormwing " +
                          args + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  Result r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  r.out = Slurp(dir / "out");
  r.err = Slurp(dir / "err");
  fs::remove_all(dir);
  return r;
}

TEST(CommandLine, ValuesOutsideTheirRangeAreRefusedWithWhatIsExpected) {
  const char* cases[][2] = {
      {"sim --frames -1", "--frames: expected 0 or more frames"},
      {"sim --dt 0", "--dt: expected a frame time"},
      {"sim --dt -1", "--dt: expected a frame time"},
      {"sim --dt nan", "--dt: expected a frame time"},
      {"sim --dt inf", "--dt: expected a frame time"},
      {"sim --dt 1e300", "--dt: expected a frame time"},
      {"sim --input tests", "tests: is a folder"},
      {"sim --scene 99999999999", "--scene: no scene with build index 99999999999"},
      {"sim --scene ''", "--scene: expected a build index"},
      {"sim --seed -1", "--seed: expected a whole number from 0"},
      {"play --frames -1", "--frames: expected a whole number from 0"},
      {"sim --width 0", "--width"},
      {"sim --assets /nonexistent/folder", "--assets: expected the game's data folder"},
      {"sim --scene data/scenes", "data/scenes: is a folder"},
      {"sim --scene 3 --mission 0", "--mission: Value 0 not in range 1 to"},
      {"play --mission -1", "--mission: Value -1 not in range 1 to"},
      {"sim --hero -1", "--hero: Value -1 not in range 0 to"},
      // What the level cannot play is said, not swapped for its last mission or first hero.
      {"sim --scene 3 --mission 99 --frames 1", "--mission: no mission 99 (the level has 1 to "},
      {"sim --scene 3 --mission 2 --hero 7 --frames 1", "--hero: no hero 7 (the level has 0 to "},
      {"sim --input tests/app/far_mission.jsonl", "far_mission.jsonl: no mission 99 (the level"},
  };
  for (const auto& c : cases) {
    const Result r = Stormwing(c[0]);
    EXPECT_NE(r.status, 0) << c[0];
    EXPECT_LT(r.status, 128) << c[0] << ": crashed";
    EXPECT_NE(r.err.find(c[1]), std::string::npos) << c[0] << ": " << r.err;
  }
}

// The window opened; the scene failed in it. That is said once, and nothing runs instead.
TEST(CommandLine, AFailedSceneInTheWindowIsNotTakenForNoWindow) {
  for (const char* args : {"play --scene 9 --frames 5", "play --mission 99 --frames 5"}) {
    // The GL driver is unloaded by the time leaks are counted, so its own leaks cannot be
    // told apart by name.
    const Result r = Stormwing(args, "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0");
    EXPECT_EQ(r.status, 1) << args << ": " << r.err;
    EXPECT_EQ(r.out.find("No window could be opened"), std::string::npos) << args << ": " << r.out;
    const std::string said = std::string(args).find("scene") != std::string::npos
                                 ? "no scene with build index 9"
                                 : "no mission 99";
    const size_t first = r.err.find(said);
    EXPECT_NE(first, std::string::npos) << args << ": " << r.err;
    EXPECT_EQ(r.err.find(said, first + 1), std::string::npos) << args << ": said twice";
  }
}

// Read once: the recording's head and the run both come from the same reading of the file.
TEST(CommandLine, AnInputTimelineMayComeFromAPipe) {
  const Result r =
      Stormwing("sim --frames 3 --every 0 --dump /Piped:GameObject.name --input /dev/stdin", "",
                R"({"frame": 1, "set": "/Canvas:GameObject.name", "value": "Piped"})"
                "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("/Piped:GameObject.name":"Piped")"), std::string::npos) << r.out;
}

TEST(CommandLine, ARecordingIsNotReplayedIntoItself) {
  const fs::path file = fs::temp_directory_path() / ("sw-cli-rec-" + std::to_string(getpid()));
  const std::string recording =
      "// kept as written\n{\"frame\": 0, \"seed\": 5, \"scene\": \"0\"}\n{\"frame\": 30, "
      "\"end\": true}\n";
  std::ofstream(file) << recording;
  const Result r =
      Stormwing("play --frames 5 --replay " + file.string() + " --record " + file.string(),
                "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0");
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("is the recording being replayed"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(file), recording);
  const Result sim = Stormwing("sim --input " + file.string() + " --record " + file.string());
  EXPECT_EQ(sim.status, 2) << sim.err;
  EXPECT_NE(sim.err.find("is the timeline being played"), std::string::npos) << sim.err;
  EXPECT_EQ(Slurp(file), recording);
  fs::remove(file);
}

TEST(CommandLine, GlobalOptionsGoOnEitherSideOfTheCommand) {
  const fs::path dir = fs::temp_directory_path() / ("sw-cli-data-" + std::to_string(getpid()));
  fs::remove_all(dir);
  for (const std::string& args : {"--data-dir " + dir.string() + " --assets data sim --frames 1",
                                  "sim --frames 1 --data-dir " + dir.string() + " --assets data",
                                  "sim --assets data --frames 1 --data-dir " + dir.string()}) {
    const Result r = Stormwing(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    EXPECT_TRUE(fs::exists(dir / "saved.db")) << args;
    fs::remove_all(dir);
  }
}

TEST(CommandLine, AnUnusableDataDirIsAWarningAndTheGameStillRuns) {
  // A plain file where the folder should be.
  const fs::path file = fs::temp_directory_path() / ("sw-cli-file-" + std::to_string(getpid()));
  std::ofstream(file) << "x";
  const Result r = Stormwing("sim --frames 2 --data-dir " + file.string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("progress will not be saved"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(file), "x");
  fs::remove(file);
}

// A run that draws offscreen ends with status 0, in the sanitizer build too: what the GL driver
// keeps from its start-up is its own (suppressed), not a leak of the game's.
TEST(CommandLine, DrawingOffscreenEndsCleanly) {
  const fs::path shot =
      fs::temp_directory_path() / ("sw-cli-shot-" + std::to_string(getpid()) + ".png");
  for (const std::string& draw : {"--shot " + shot.string(), std::string("--stats")}) {
    const Result r = Stormwing(
        "sim --scene 3 --mission 2 --no-ads --frames 3 --width 160 "
        "--height 100 " +
        draw);
    EXPECT_EQ(r.status, 0) << draw << "\n" << r.err;
  }
  EXPECT_TRUE(fs::exists(shot));
  fs::remove(shot);
}

}  // namespace
