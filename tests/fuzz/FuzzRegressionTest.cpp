// Every input the fuzz target ever broke on, kept in tests/fuzz/crashes, and the seed scenes
// themselves, run through the same case as the fuzzer: none may crash or throw anything but a
// scene error (the sanitizer pass checks the rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "KeptCases.h"
#include "SceneFuzz.h"
#include "StoreFuzz.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegression, KeptCrashesAndSeedScenesRunClean) {
  fuzz::Setup(std::string(SW_SOURCE_DIR) + "/data");
  const std::vector<fs::path> crashes = fuzz::KeptCases({"/tests/fuzz/crashes"});
  std::vector<fs::path> seeds;
  for (const auto& e : fs::directory_iterator(std::string(SW_SOURCE_DIR) + "/data/scenes"))
    seeds.push_back(e.path());
  std::sort(seeds.begin(), seeds.end());
  for (const fs::path& p : crashes) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = fuzz::Bytes(p);
    fuzz::RunScene(bytes.data(), bytes.size());
  }
  for (const fs::path& p : seeds) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = fuzz::Bytes(p);
    EXPECT_TRUE(fuzz::RunScene(bytes.data(), bytes.size())) << "a seed scene must load";
  }
  fuzz::Cleanup();
  std::printf("replayed %zu kept crash cases and %zu seed scenes\n", crashes.size(), seeds.size());
}

// The same for the saved store's values: kept crashes and the seeds of its fuzzing.
TEST(FuzzRegression, KeptStoreCasesRunClean) {
  fuzz::Setup(std::string(SW_SOURCE_DIR) + "/data");
  const std::vector<fs::path> cases =
      fuzz::KeptCases({"/tests/fuzz/crashes-store", "/tests/fuzz/seeds-store"});
  ASSERT_FALSE(cases.empty());
  for (const fs::path& p : cases) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = fuzz::Bytes(p);
    EXPECT_NO_THROW(fuzz::RunStore(bytes.data(), bytes.size()));
  }
  game::StartNewRun();
  fuzz::Cleanup();
}

}  // namespace
}  // namespace sw
