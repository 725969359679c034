// One case of the scene loader's fuzzing, shared by the fuzz target (fuzz_scene from
// tools/fuzz_target.cpp) and the test that replays every kept case (tests/fuzz/crashes): the bytes
// are loaded as a scene file into a fresh world, woken and run for a few frames. A mistake in the
// file must end as a SceneError; a crash, a sanitizer report or any other exception is a fault.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"

namespace sw::fuzz {

// Where the case is written for the loader; one per process.
inline const std::string& CaseFile() {
  // In memory where there is such a folder: the saved store syncs every write to disk.
  static const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                                ? std::filesystem::path("/dev/shm")
                                                : std::filesystem::temp_directory_path();
  static const std::string path =
      (base / ("sw-fuzz-" + std::to_string(getpid())) / "case.json").string();
  return path;
}

// Once per process: the game's types, the real data folder, and nothing written outside a
// temp folder (no navmesh cache, saved progress of its own).
inline void Cleanup() {
  std::error_code ec;
  std::filesystem::remove_all(std::filesystem::path(CaseFile()).parent_path(), ec);
}

inline void Setup(const std::string& dataRoot) {
  game::RegisterAllTypes();
  Assets::SetDataRoot(dataRoot);
  Navigation::SetCacheDirectory("");
  const std::filesystem::path dir = std::filesystem::path(CaseFile()).parent_path();
  std::filesystem::create_directories(dir);
  SavedData::SetDirectory((dir / "saved").string());
  KeyValueStore::SetProblemSink([](const std::string&) {});
}

// Returns whether the case loaded; false when it failed with a SceneError.
inline bool RunScene(const uint8_t* data, size_t size, int frames = 3) {
  {
    std::ofstream out(CaseFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  World world(1);
  world.MakeCurrent();
  try {
    world.Get<SceneManager>().LoadFileNow(CaseFile());
  } catch (const SceneError&) {
    return false;
  }
  for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  return true;
}

}  // namespace sw::fuzz
