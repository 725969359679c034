// A played run recorded and run again: the window's game (offscreen) plays mission 2 to its
// complete panel (the bot as the Skyhero, who wins it quickest), recording what it was fed and its
// frame times; the headless runner and the window replaying the recording must print the same
// dumps, and the replay recorded again must be the same file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sw-replay-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // stormwing ARGS on a fresh saved store; returns stdout, fails the test on a non-zero exit.
  std::string Run(const std::string& args) {
    fs::remove_all(dir_ / "data");
    const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
    // The software GL driver keeps a little memory to the end of the process, as the drawing
    // test programs know (cmake/NoLeakCheck.cpp): the window's runs skip the leak check.
    const std::string leaks = args.rfind("play", 0) == 0
                                  ? " ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
                                  : "";
    const std::string cmd = "cd " SW_SOURCE_DIR
                            " && env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                            "ALSOFT_DRIVERS=null STORMWING_NO_ADS=1" +
                            leaks + " " SW_BINARY_DIR "/stormwing --data-dir " +
                            (dir_ / "data").string() + " " + args + " >" + out + " 2>" + err;
    const int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << args << "\n" << Slurp(err);
    return Slurp(out);
  }
  fs::path dir_;
};

TEST_F(Replay, ARecordedMissionReplaysToTheSameDumps) {
  const std::string dump =
      " --dump /GameController:LevelManager.Objectives,/Panels/LevelComplete:GameObject.active,"
      "/CitySquare/Brute1:Transform.position --every 80";
  const std::string rec = (dir_ / "run.jsonl").string(), again = (dir_ / "again.jsonl").string();
  // The bot plays mission 2 in the window through stick, buttons and taps; frame times come
  // from a script and change as a window's do, so that the game time is the same anywhere.
  const std::string times = (dir_ / "times.jsonl").string();
  std::ofstream(times) << "{\"frame\": 0, \"dt\": 0.0131}\n{\"frame\": 100, \"dt\": 0.0213}\n"
                          "{\"frame\": 101, \"dt\": 0.25}\n{\"frame\": 102, \"dt\": 0.0167}\n";
  const std::string played =
      Run("play --mission 2 --hero 1 --bot --width 160 --height 100 --frames 400 --replay " +
          times + " --record " + rec + dump);
  ASSERT_NE(played.find("\"frame\":400"), std::string::npos) << played;
  // The whole mission: every objective down and the complete panel up.
  const std::string last = played.substr(played.rfind("{\"frame\""));
  EXPECT_NE(last.find("\"/GameController:LevelManager.Objectives\":0"), std::string::npos) << last;
  EXPECT_NE(last.find("\"/Panels/LevelComplete:GameObject.active\":true"), std::string::npos)
      << last;
  const std::string recording = Slurp(rec);
  const std::string head = recording.substr(0, recording.find('\n'));
  EXPECT_NE(head.find("\"seed\":"), std::string::npos) << head;
  EXPECT_NE(head.find("\"mission\":2"), std::string::npos) << head;
  EXPECT_NE(recording.find("\"mouse\":"), std::string::npos) << "the bot's taps are in it";

  EXPECT_EQ(Run("sim --input " + rec + dump), played) << "the headless runner";
  EXPECT_EQ(Run("play --width 160 --height 100 --replay " + rec + " --record " + again + dump),
            played)
      << "the window replaying";
  EXPECT_EQ(Slurp(again), recording);
}

// Whatever the bot does goes into a recording as a player's input would: the recording, run
// without the bot, plays the same game. On foot (stick, buttons, taps on the power's button)
// and in the jet (tilt, a finger on the throttle, the fire buttons); the human-limited bot's
// late, wobbling hands too.
TEST_F(Replay, ABotRunRecordedReplaysToTheSameDumps) {
  const std::string dump =
      " --dump /GameController:LevelManager.Objectives,/Panels/LevelComplete:GameObject.active"
      " --every 200";
  struct Case {
    const char* start;
    const char* hands;  // a kind of line the bot's run must have
  } cases[] = {{"--bot --mission 2 --hero 0", R"("pad":)"},
               {"--bot --mission 5", R"("touches":)"},
               {"--bot human --seed 3 --mission 5", R"("accel":)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const std::string rec = (dir_ / "bot.jsonl").string();
    const std::string played =
        Run(std::string("sim --scene 3 --frames 1400 --record ") + rec + " " + c.start + dump);
    ASSERT_NE(played.find("\"frame\":1400"), std::string::npos) << played;
    EXPECT_NE(Slurp(rec).find(c.hands), std::string::npos) << "the bot's hands are in it";
    EXPECT_EQ(Run("sim --input " + rec + dump), played);
  }
}

}  // namespace
