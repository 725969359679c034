// Every input the fuzz target ever broke on, kept in tests/fuzz/crashes, and the seed scenes
// themselves, run through the same case as the fuzzer: none may crash or throw anything but a
// scene error (the sanitizer pass checks the rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "SceneFuzz.h"
#include "StoreFuzz.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegression, KeptCrashesAndSeedScenesRunClean) {
  fuzz::Setup(std::string(SW_SOURCE_DIR) + "/data");
  std::vector<fs::path> crashes, seeds;
  for (const auto& e : fs::directory_iterator(std::string(SW_SOURCE_DIR) + "/tests/fuzz/crashes"))
    if (e.is_regular_file() && e.path().filename() != "README.md") crashes.push_back(e.path());
  for (const auto& e : fs::directory_iterator(std::string(SW_SOURCE_DIR) + "/data/scenes"))
    seeds.push_back(e.path());
  std::sort(crashes.begin(), crashes.end());
  std::sort(seeds.begin(), seeds.end());
  for (const fs::path& p : crashes) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = Bytes(p);
    fuzz::RunScene(bytes.data(), bytes.size());
  }
  for (const fs::path& p : seeds) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = Bytes(p);
    EXPECT_TRUE(fuzz::RunScene(bytes.data(), bytes.size())) << "a seed scene must load";
  }
  fuzz::Cleanup();
  std::printf("replayed %zu kept crash cases and %zu seed scenes\n", crashes.size(), seeds.size());
}

// The same for the saved store's values: kept crashes and the seeds of its fuzzing.
TEST(FuzzRegression, KeptStoreCasesRunClean) {
  fuzz::Setup(std::string(SW_SOURCE_DIR) + "/data");
  std::vector<fs::path> cases;
  for (const char* dir : {"/tests/fuzz/crashes-store", "/tests/fuzz/seeds-store"})
    for (const auto& e : fs::directory_iterator(std::string(SW_SOURCE_DIR) + dir))
      if (e.is_regular_file() && e.path().filename() != "README.md") cases.push_back(e.path());
  std::sort(cases.begin(), cases.end());
  ASSERT_FALSE(cases.empty());
  for (const fs::path& p : cases) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = Bytes(p);
    EXPECT_NO_THROW(fuzz::RunStore(bytes.data(), bytes.size()));
  }
  game::StartNewRun();
  fuzz::Cleanup();
}

}  // namespace
}  // namespace sw
