// A fresh, empty folder for the saved store, for one test: the store reads and writes there
// while this lives; at the end the store is closed and the folder removed.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace sw::test {

class TempSave {
 public:
  explicit TempSave(const std::string& tag) {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("sw_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SavedData::SetDirectory(dir_.string());
  }
  ~TempSave() {
    SavedData::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempSave(const TempSave&) = delete;
  TempSave& operator=(const TempSave&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace sw::test
