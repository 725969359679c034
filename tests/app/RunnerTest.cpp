#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "engine/scene/Assets.h"
#include "game/GameTypes.h"

namespace sw {
namespace {

std::string TempFile(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path.string();
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterAllTypes(); }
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
  o.dump = {"/Spinner:Transform.rotation,/Pair/Left:Rotator.degreesPerSecond",
            "/Spinner:GameObject.active"};
  o.inputFile = TempFile(
      "sw_runner_input.jsonl",
      "// turn the pair's left spinner faster at frame 30\n"
      "{\"frame\": 30, \"set\": \"/Pair/Left:Rotator.degreesPerSecond\", \"value\": [0, 90, 0]}\n"
      "{\"frame\": 60, \"key\": \"w\", \"down\": true}\n");
  std::string out1, err1, out2, err2;
  ASSERT_EQ(Run(o, out1, err1), 0) << err1;
  ASSERT_EQ(Run(o, out2, err2), 0) << err2;
  EXPECT_EQ(out1, out2);
  EXPECT_NE(out1.find("\"frame\":90"), std::string::npos);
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

  o.scene = Assets::DataPath("scenes/demo.json");
  o.inputFile = TempFile("sw_runner_bad.jsonl", "{\"frame\": 1, \"key\": \"w\"}\nnot json\n");
  EXPECT_NE(Run(o, out, err), 0);
  EXPECT_NE(err.find("sw_runner_bad.jsonl:2"), std::string::npos) << err;

  o.inputFile = TempFile("sw_runner_bad2.jsonl",
                         "{\"frame\": 0, \"call\": \"/Nobody\", \"method\": \"X\"}\n");
  EXPECT_NE(Run(o, out, err), 0);
  EXPECT_NE(err.find("no object at /Nobody"), std::string::npos) << err;
}

}  // namespace
}  // namespace sw
