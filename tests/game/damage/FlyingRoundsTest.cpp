// Rounds in flight cost their damage component no allocation a frame: what a round asks for
// once (its end in 5 s) is asked in its first frame, and its fuse is a comparison.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "DamageFixture.h"

namespace sw::game::testing {
namespace {

using FlyingRounds = DamageFixture;

TEST_F(FlyingRounds, AllocateNothingPerFrame) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  for (int i = 0; i < 200; ++i) {
    DamageShoot* r = Round(i % 2 ? "bullet" : "missile", {float(i % 20) * 3, 10, float(i / 20) * 3},
                           {0, 0, 40}, i % 2 == 0);
    r->TimeActive = i % 4 == 0 ? 4.0f : 0.0f;  // a fuse that does not burn out meanwhile
  }
  Frames(3);  // starts, first-frame requests, physics pairs
  test::AllocationCount count;
  Frames(60);
  EXPECT_EQ(count.stop(), 0);
}

}  // namespace
}  // namespace sw::game::testing
