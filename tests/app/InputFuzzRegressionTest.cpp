// Every recording the reader's fuzz target ever broke on (tests/fuzz/crashes-input), its seeds
// and the test timelines, run through the same case as the fuzzer: each either plays or is
// refused with a message; nothing crashes or throws (the sanitizer pass checks the rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/InputFuzz.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegression, KeptRecordingsRunClean) {
  fuzz::Setup(std::string(SW_SOURCE_DIR) + "/data");
  std::vector<fs::path> cases;
  for (const char* dir : {"/tests/fuzz/crashes-input", "/tests/fuzz/seeds-input"})
    for (const auto& e : fs::directory_iterator(std::string(SW_SOURCE_DIR) + dir))
      if (e.is_regular_file() && e.path().filename() != "README.md") cases.push_back(e.path());
  std::sort(cases.begin(), cases.end());
  ASSERT_FALSE(cases.empty());
  for (const fs::path& p : cases) {
    SCOPED_TRACE(p.string());
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    int status = -1;
    EXPECT_NO_THROW(status = fuzz::RunInput(bytes.data(), bytes.size()));
    EXPECT_LT(status, 4) << "a reader's refusal is 2, a line that failed in play 3";
  }
  fuzz::Cleanup();
}

}  // namespace
}  // namespace sw
