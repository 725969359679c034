// Every recording the reader's fuzz target ever broke on (tests/fuzz/crashes-input), its seeds
// and the test timelines, run through the same case as the fuzzer: each either plays or is
// refused with a message; nothing crashes or throws (the sanitizer pass checks the rest).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fuzz/InputFuzz.h"
#include "fuzz/KeptCases.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegression, KeptRecordingsRunClean) {
  fuzz::Setup(std::string(SW_SOURCE_DIR) + "/data");
  const std::vector<fs::path> cases =
      fuzz::KeptCases({"/tests/fuzz/crashes-input", "/tests/fuzz/seeds-input"});
  ASSERT_FALSE(cases.empty());
  for (const fs::path& p : cases) {
    SCOPED_TRACE(p.string());
    const std::vector<uint8_t> bytes = fuzz::Bytes(p);
    int status = -1;
    EXPECT_NO_THROW(status = fuzz::RunInput(bytes.data(), bytes.size()));
    EXPECT_LT(status, 4) << "a reader's refusal is 2, a line that failed in play 3";
  }
  fuzz::Cleanup();
}

}  // namespace
}  // namespace sw
