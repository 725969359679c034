// A fresh run on an empty saved store in a temp folder, with recorded application services.
#pragma once

#include <filesystem>

#include "engine/base/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/storage/KeyValueStore.h"
#include "game/WorldFixture.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MenuSettings.h"

namespace sw::game::test {

class MenuTest : public testing::WorldFixture {
 protected:
  void SetUp() override {
    UseTempSave("menus");
    dir = save_->dir();
    WorldFixture::SetUp();
    Screen::SetSize(800, 480);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    Application::Reset();
  }

  // What a new launch of the app on the same store starts from.
  void NewRun() { NewWorld(); }
  void NewWorld() override {
    world_.reset();
    StartNewRun();
    GameSettings::Reload();
    MenuSettings::Reload();
    Application::Reset();
    WorldFixture::NewWorld();
  }

  RecordingServices& app() { return static_cast<RecordingServices&>(Application::Services()); }
  KeyValueStore& store() { return SavedData::Store(); }

  std::filesystem::path dir;  // the save folder
};

}  // namespace sw::game::test
