/*
 * Runs the headless runner in process and checks its exit status, its printed lines and its error
 * text. Most tests fill a RunOptions, write any scene or timeline they need into the temp folder,
 * and go through the fixture's Run, which captures both streams. The refusal tests cover bad
 * timeline lines, mistakes found while the scene runs, and options out of range. The last test
 * leaves the runner out: it drives Input directly, records it, and plays the file back into a
 * second world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Replay.h"
#include "app/Runner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/Assets.h"
#include "game/GameTypes.h"

namespace sw {
namespace {

// Writes text to the temp folder under a fixed name and returns the full path. An existing file of
// that name is overwritten, so the loops below reuse one name per case. The stream is a temporary
// that closes at the end of its statement, so the file is complete before a run opens it.
std::string TempFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterAllTypes(); }
  // Replaces out and err instead of appending, so a test can pass the same strings to several runs
  // and search only the latest run's text.
  int Run(const RunOptions& o, std::string& out, std::string& err) {
    std::ostringstream o1, e1;
    int status = RunHeadless(o, o1, e1);
    out = o1.str();
    err = e1.str();
    return status;
  }
};

TEST_F(RunnerTest, SameSeedAndInputPrintTheSameLines) {
  RunOptions o;
  o.scene = Assets::DataPath("scenes/demo.json");
  o.frames = 90;
  o.every = 30;
  o.seed = 42;
  // The first entry packs two fields separated by a comma and the second holds one.
  o.dump = {"/Spinner:Transform.rotation,/Pair/Left:Rotator.degreesPerSecond",
            "/Spinner:GameObject.active"};
  o.inputFile = TempFile(
      "sw_runner_input.jsonl",
      "// turn the pair's left spinner faster at frame 30\n"
      "{\"frame\": 30, \"set\": \"/Pair/Left:Rotator.degreesPerSecond\", \"value\": [0, 90, 0]}\n"
      "{\"frame\": 60, \"key\": \"w\", \"down\": true}\n");
  std::string out1, err1, out2, err2;
  // Both runs share one process and the same options, so state left behind by the first run would
  // also show up as a difference.
  ASSERT_EQ(Run(o, out1, err1), 0) << err1;
  ASSERT_EQ(Run(o, out2, err2), 0) << err2;
  EXPECT_EQ(out1, out2);
  EXPECT_NE(out1.find("\"frame\":90"), std::string::npos);
  // The value set by the timeline at frame 30 must reach the dumped field; this proves that the
  // equal outputs contain the effect of the input.
  EXPECT_NE(out1.find("[0.0,90.0,0.0]"), std::string::npos) << out1;
}

TEST_F(RunnerTest, ABrokenSceneOrInputIsReportedWithANonZeroStatus) {
  std::string out, err;
  RunOptions o;
  o.frames = 1;
  o.scene = TempFile("sw_runner_bad.json",
                     R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})");
  EXPECT_NE(Run(o, out, err), 0);
  EXPECT_NE(err.find("unknown component type \"Nope\""), std::string::npos) << err;

  // The options carry over from the check above, so the scene has to become a valid one again;
  // otherwise its error would hide the timeline's.
  o.scene = Assets::DataPath("scenes/demo.json");
  o.inputFile = TempFile("sw_runner_bad.jsonl", "{\"frame\": 1, \"key\": \"w\"}\nnot json\n");
  EXPECT_NE(Run(o, out, err), 0);
  EXPECT_NE(err.find("sw_runner_bad.jsonl:2"), std::string::npos) << err;

  // This line is well formed; what fails is finding the object it names.
  o.inputFile = TempFile("sw_runner_bad2.jsonl",
                         "{\"frame\": 0, \"call\": \"/Nobody\", \"method\": \"X\"}\n");
  EXPECT_NE(Run(o, out, err), 0);
  EXPECT_NE(err.find("no object at /Nobody"), std::string::npos) << err;
}

// Each bad line stops the run before its first frame with FILE:LINE and what is wrong; none of
// them may abort the process.
TEST_F(RunnerTest, BadTimelineLinesAreReportedBeforeTheFirstFrame) {
  // Printed in the message about the field, this value used to take the stack with it.
  const std::string deep = R"({"frame": 1, "set": "/Spinner:GameObject.name", "value": )" +
                           std::string(100000, '[') + std::string(100000, ']') + "}";
  const std::string cases[][2] = {
      {R"({"frame": 1, "key": 5})", "\"key\" takes a string"},
      {R"({"frame": 1, "key": "w", "down": "yes"})", "\"down\" takes true or false"},
      {R"({"frame": 1, "accel": [1]})", "\"accel\" takes [x, y, z]"},
      {R"({"frame": 1, "accel": [0, 0, 1e39]})", "\"accel\" takes [x, y, z]"},
      {R"({"frame": 1, "pointer": ["a", 2]})", "\"pointer\" takes [x, y]"},
      {R"({"frame": 1, "click": 7})", "\"click\" takes a string"},
      {R"({"frame": 1, "set": "/Spinner:Rotator.degreesPerSecond"})", "\"set\" needs a \"value\""},
      {R"({"frame": 1, "call": "/Spinner"})", "\"call\" needs a \"method\""},
      {R"({"frame": 4294967326, "key": "w"})", "whole \"frame\" number from 0 to 2147483647"},
      {R"({"frame": 2147483648, "key": "w"})", "whole \"frame\""},
      {R"({"frame": -1, "key": "w"})", "whole \"frame\""},
      {R"({"frame": 1.5, "key": "w"})", "whole \"frame\""},
      {R"({"frame": 1, "key": "w", "click": "/X"})", "one action per line"},
      {R"({"frame": 1, "kye": "w"})", "unknown key \"kye\""},
      {R"({"frame": 1})", "nothing to do"},
      {R"({"frame": 0, "seed": 1, "width": "wide"})", "\"seed\" takes a whole number"},
      {R"([1, 2])", "expected an object"},
      {R"({"frame": 1, "key": "a\u0000b", "x\u0000": 1})", "unknown key \"x\\u0000\""},
      {deep, "values nest deeper than 16 levels"},
  };
  RunOptions o;
  o.scene = Assets::DataPath("scenes/demo.json");
  o.frames = 5;
  o.dump = {"/Spinner:GameObject.active"};
  for (const auto& c : cases) {
    o.inputFile = TempFile("sw_runner_line.jsonl",
                           "// a comment\n{\"frame\": 0, \"key\": \"w\"}\n" + c[0] + "\n");
    std::string out, err;
    // The deeply nested case is over 200,000 characters long, so failure messages quote just its
    // first 80.
    const std::string line = c[0].substr(0, 80);
    EXPECT_EQ(Run(o, out, err), 2) << line;
    EXPECT_NE(err.find("sw_runner_line.jsonl:3: "), std::string::npos) << line << ": " << err;
    EXPECT_NE(err.find(c[1]), std::string::npos) << line << ": " << err;
    EXPECT_EQ(out, "") << "no frame ran";
  }
}

// Mistakes that only show while the scene runs: reported with the path, and the run fails.
TEST_F(RunnerTest, CallsSetsAndDumpsThatReachNothingAreErrors) {
  // An empty line means the case runs without a timeline and the mistake is in the dump list;
  // expected is a part of the error text.
  struct Case {
    std::string line;
    std::vector<std::string> dump;
    std::string expected;
  };
  // In the vector case 1e20 still fits a float but 1e39 does not, and that one component is enough
  // to refuse the whole vector. For sortingOrder, 1e20 is a whole number yet out of range.
  const Case cases[] = {
      {R"({"frame": 1, "call": "/Spinner", "method": "NoSuchMethod"})",
       {},
       "sw_runner_late.jsonl:1: frame 1: /Spinner: no component has a method \"NoSuchMethod\""},
      {R"({"frame": 1, "set": "/Pair/Left:Rotator.degreesPerSecond", "value": [1e20, 0, 1e39]})",
       {},
       "/Pair/Left:Rotator.degreesPerSecond: expected a vector"},
      {R"({"frame": 1, "set": "/Spinner:Canvas.sortingOrder", "value": 1e20})",
       {},
       "/Spinner:Canvas.sortingOrder: expected a whole number from"},
      {"",
       {"/Spinner:Transform.nope"},
       "--dump /Spinner:Transform.nope: Transform has no field nope"},
      {"", {"/Spinner:NoSuchType.x"}, "--dump /Spinner:NoSuchType.x: no component type"},
      {"", {"/Spinner:Canvas.sortingOrdr"}, "Canvas has no field \"sortingOrdr\""},
      {"", {"/Spinner:Rotator.degreesPerSecond"}, "/Spinner has no Rotator"},
      {"", {"Spinner:Transform.position"}, "--dump: expected /PATH:Component.field"},
  };
  // Spinner carries a Canvas and no Rotator here, while /Pair/Left has the Rotator. The cases
  // depend on this: "/Spinner has no Rotator" needs an existing object that lacks the component.
  const std::string scene = TempFile(
      "sw_runner_canvas.json", R"({"objects":[{"name":"Spinner","components":[{"type":"Canvas"}]},
                                 {"name":"Pair","children":[{"name":"Left","components":[{"type":"Rotator"}]}]}]})");
  for (const Case& c : cases) {
    // Fresh options for each case, so a case without a line does not inherit the timeline of the
    // one before.
    RunOptions o;
    o.scene = scene;
    o.frames = 3;
    o.dump = c.dump;
    if (!c.line.empty()) o.inputFile = TempFile("sw_runner_late.jsonl", c.line + "\n");
    std::string out, err;
    EXPECT_NE(Run(o, out, err), 0) << c.line;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.line << ": " << err;
  }
  // An object that is never there is only a warning: a run may dump alternatives.
  RunOptions o;
  o.scene = scene;
  o.frames = 2;
  o.dump = {"/Nowhere:Transform.position"};
  std::string out, err;
  EXPECT_EQ(Run(o, out, err), 0);
  EXPECT_NE(err.find("warning: --dump /Nowhere:Transform.position: no object at /Nowhere"),
            std::string::npos)
      << err;
}

TEST_F(RunnerTest, OptionsOutsideTheirRangeSayWhatIsExpected) {
  struct Case {
    std::function<void(RunOptions&)> set;
    const char* expected;
  };
  // Each entry spoils otherwise usable options. The build index 99999999999 does not fit 32 bits,
  // and the message must repeat it as typed.
  const Case cases[] = {
      {[](RunOptions& o) { o.frames = -1; }, "--frames: expected 0 or more"},
      {[](RunOptions& o) { o.dt = 0; }, "--dt: expected a frame time"},
      {[](RunOptions& o) { o.dt = -1; }, "--dt: expected a frame time"},
      {[](RunOptions& o) { o.dt = NAN; }, "--dt: expected a frame time"},
      {[](RunOptions& o) { o.dt = INFINITY; }, "--dt: expected a frame time"},
      {[](RunOptions& o) { o.scene = ""; }, "--scene: expected a build index"},
      {[](RunOptions& o) { o.scene = "99999999999"; },
       "--scene: no scene with build index 99999999999"},
      {[](RunOptions& o) { o.scene = "4"; }, "--scene: no scene with build index 4"},
      {[](RunOptions& o) { o.inputFile = std::filesystem::temp_directory_path().string(); },
       "is a folder"},
      {[](RunOptions& o) { o.every = -2; }, "--every"},
      // A screenshot that cannot be written is said before the run, not after it.
      {[](RunOptions& o) {
         // Zero frames is within the allowed range by itself; it is refused here because a
         // screenshot is asked for as well.
         o.frames = 0;
         o.shotFile = "shot.png";
       },
       "--shot: no frame to take it of"},
      {[](RunOptions& o) { o.shotFile = std::filesystem::temp_directory_path().string(); },
       "is a folder; expected a PNG file name"},
      {[](RunOptions& o) { o.shotFile = "/no-such-folder/shot.png"; },
       "--shot: no folder /no-such-folder to write shot.png into"},
  };
  for (const Case& c : cases) {
    RunOptions o;
    // Set before the case is applied, so that cases can override it with -1 or 0.
    o.frames = 1;
    c.set(o);
    std::string out, err;
    EXPECT_NE(Run(o, out, err), 0) << c.expected;
    EXPECT_NE(err.find(c.expected), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// What a window feeds a world, recorded and played back into another: the second sees the
// same device state on every frame (held keys, presses, pointer, buttons, tilt, touches, pads).
TEST_F(RunnerTest, RecordedDeviceInputPlaysBackFrameForFrame) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "sw_recorded_input.jsonl").string();
  // Frame 0 gets no input, and each later frame changes one device. Apart from the space tap
  // nothing is released, so later frames also check that held input stays held in the replay.
  auto feed = [](Input& in, int f) {
    if (f == 1) in.SetKey("w", true);
    if (f == 2) {
      in.SetKey("space", true);
      in.SetKey("space", false);  // a tap inside one frame still counts as a press
    }
    if (f == 3) in.SetPointer({123.25f, 45.5f});
    if (f == 4) in.SetMouseButton(1, true);
    if (f == 5) in.SetAcceleration({0.125f, -0.5f, -0.85f});
    if (f == 6) in.SetTouches({Touch{7, {10, 20}, {1, 2}, TouchPhase::Began}});
    if (f == 7) in.SetPadButton(PadButton::South, true);
    if (f == 8) in.SetPadStick(PadStick::Left, {0.75f, -0.5f});
    if (f == 9) in.AddScroll(2);
  };
  // Sums up the device state and frame time as text for comparison. The stream prints floats with
  // its default six significant digits, so equality holds to that precision.
  auto state = [](float dt) {
    std::ostringstream s;
    s << Input::GetKey("w") << Input::GetKeyDown("space") << Input::GetMouseButton(1) << " "
      << Input::mousePosition().x << "," << Input::mousePosition().y << " "
      << Input::acceleration().x << "," << Input::acceleration().z << " " << Input::touchCount()
      << Input::GetPadButton(PadButton::South) << " " << Input::GetAxis("Horizontal") << " "
      << Input::mouseScroll() << " dt " << dt;
    return s.str();
  };
  // One uneven frame time per frame; a replay running at a constant rate would not match.
  const float dts[] = {0.016f, 0.0171f, 0.5f,    0.001f, 0.016f,
                       0.02f,  0.016f,  0.0165f, 0.03f,  0.016f};
  // The recorder and the first world live only in the block below, so both are gone before the
  // file is read and the second world is made.
  std::vector<std::string> live;
  {
    World world;
    world.MakeCurrent();
    InputRecorder recorder(path, RunStart{42, "0", 2, 1, -1, true});
    Input& in = Input::Get();
    in.SetObserver(&recorder);
    for (int f = 0; f < 10; ++f) {
      feed(in, f);
      recorder.EndFrame(dts[f]);
      // Taken after the frame's input and before Step, the same point at which the replay loop
      // compares.
      live.push_back(state(dts[f]));
      world.Step(dts[f]);
    }
    // Detached while the recorder still exists: it is destroyed before the world, and the input
    // would otherwise keep a pointer to it.
    in.SetObserver(nullptr);
  }
  const std::vector<InputEvent> timeline = ReadInputTimeline(path);
  const RunStart start = ReadRunStart(timeline);
  EXPECT_TRUE(start.found);
  EXPECT_EQ(start.seed, 42u);
  EXPECT_EQ(start.mission, 2);
  EXPECT_EQ(start.hero, 1);
  // One for each EndFrame call in the recording loop.
  EXPECT_EQ(start.frames, 10);
  World world;
  world.MakeCurrent();
  TimelinePlayer player(timeline, path);
  // Apply has to replace this with the recorded time: on frame 0 the live text says 0.016, and
  // 1/60 would print as 0.0166667.
  float dt = 1 / 60.0f;
  std::ostringstream err;
  for (int f = 0; f < 10; ++f) {
    EXPECT_TRUE(player.Apply(world, f, dt, err)) << err.str();
    EXPECT_EQ(state(dt), live[f]) << "frame " << f;
    world.Step(dt);
  }
}

}  // namespace
}  // namespace sw
