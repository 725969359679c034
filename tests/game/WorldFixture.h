// What the game's test worlds share: every component type registered, a fresh world made
// current, its clock stepped in frames of one fixed length, and, for tests that save, a fresh
// run on an empty saved store in a temporary folder. A fixture built on it picks the frame
// length and the world's random seed, and adds what its tests need (in NewWorld when a test
// starts over in a fresh world).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "TempSave.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/flow/GameRun.h"

namespace sw::game::testing {

class WorldFixture : public ::testing::Test {
 protected:
  explicit WorldFixture(float frame = 1.0f / 60.0f, uint64_t seed = 1)
      : frame_(frame), seed_(seed) {}

  void SetUp() override {
    RegisterAllTypes();
    NewWorld();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    world_.reset();
    if (save_) {
      StartNewRun();
      save_.reset();
    }
  }

  // A fresh world in place of the present one, its clock at 0.
  virtual void NewWorld() {
    world_.reset();
    world_ = std::make_unique<World>(seed_);
    world_->MakeCurrent();
  }

  // A new run of the game on an empty saved store of its own; given up at the end of the test.
  void UseTempSave(const std::string& tag) {
    save_.emplace(tag);
    StartNewRun();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step(frame_);
  }
  // Runs for this much game time at the current time scale (1 while playing).
  void Seconds(float s) { Frames(static_cast<int>(s / frame_ + 0.5f)); }
  // Runs on to each of the moments in turn (their `at`, seconds from now, ascending) and checks
  // what should hold there.
  template <class Moments, class Check>
  void AtMoments(const Moments& moments, Check check) {
    float now = 0;
    for (const auto& m : moments) {
      SCOPED_TRACE(m.at);
      Seconds(m.at - now);
      now = m.at;
      check(m);
    }
  }

  std::optional<sw::test::TempSave> save_;
  std::unique_ptr<World> world_;

 private:
  float frame_;
  uint64_t seed_;
};

}  // namespace sw::game::testing
