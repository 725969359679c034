// A fresh run on an empty saved store in a temp folder, with recorded application services.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "TempSave.h"
#include "engine/base/Application.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameRun.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MenuSettings.h"

namespace sw::game::test {

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    RegisterFlowTypes();
    save.emplace("menus");
    dir = save->dir();
    NewRun();
    Screen::SetSize(800, 480);
  }
  void TearDown() override {
    world.reset();
    StartNewRun();
    Application::Reset();
    save.reset();
  }

  // What a new launch of the app on the same store starts from.
  void NewRun() {
    world.reset();
    StartNewRun();
    GameSettings::Reload();
    MenuSettings::Reload();
    Application::Reset();
    world = std::make_unique<World>();
    world->MakeCurrent();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(1.0f / 60);
  }

  RecordingServices& app() { return static_cast<RecordingServices&>(Application::Services()); }
  KeyValueStore& store() { return SavedData::Store(); }

  std::optional<sw::test::TempSave> save;
  std::filesystem::path dir;  // the save folder
  std::unique_ptr<World> world;
};

}  // namespace sw::game::test
