/*
 * Checks Log::Capture, which collects log lines while it lives, when several captures overlap.
 */
#include "engine/base/Log.h"

#include <memory>

#include <gtest/gtest.h>

namespace sw {
namespace {

TEST(Log, CapturesNestAndAllReceive) {
  Log::Capture outer;
  Log::Info("before");
  {
    Log::Capture inner;
    Log::Warning("inside one");
    Log::Error("inside two");
    ASSERT_EQ(inner.lines().size(), 2u);
    EXPECT_EQ(inner.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(inner.lines()[1].level, LogLevel::Error);
    EXPECT_FALSE(inner.Contains("before"));
    EXPECT_EQ(inner.Count("inside"), 2u);
  }
  Log::Info("after");
  // One line before, two inside and one after: the inner capture takes nothing away from the outer
  // one.
  EXPECT_EQ(outer.lines().size(), 4u);
  EXPECT_TRUE(outer.Contains("inside two"));
  EXPECT_EQ(outer.lines().back().text, "after");
  outer.Clear();
  EXPECT_FALSE(outer.Contains("after"));
}

TEST(Log, CaptureEndingOutOfOrderDoesNotDangle) {
  auto first = std::make_unique<Log::Capture>();
  Log::Capture second;
  // The older capture ends first, so ending one must unlink exactly that one, not simply the
  // newest.
  first.reset();
  Log::Info("still fine");
  EXPECT_TRUE(second.Contains("still fine"));
}

}  // namespace
}  // namespace sw
