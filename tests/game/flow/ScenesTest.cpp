#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/Scenes.h"

namespace sw::game {
namespace {

// The code names scenes by index and the build list orders the files: the two must agree.
TEST(Scenes, IndexesMatchTheBuildList) {
  World world;
  SceneManager& sm = world.Get<SceneManager>();
  EXPECT_EQ(sm.sceneCountInBuildSettings(), 4);
  EXPECT_EQ(sm.BuildIndexOf("start"), scenes::kStart);
  EXPECT_EQ(sm.BuildIndexOf("main menu"), scenes::kMainMenu);
  EXPECT_EQ(sm.BuildIndexOf("select"), scenes::kSelection);
  EXPECT_EQ(sm.BuildIndexOf("level"), scenes::kLevel);
}

}  // namespace
}  // namespace sw::game
