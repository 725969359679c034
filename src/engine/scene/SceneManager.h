// Scenes by build index (data/build.json) or name, loaded at the end of the frame that asks,
// or asynchronously with a progress value. Objects marked DontDestroyOnLoad survive.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace sw {

struct Scene {
  int buildIndex = -1;
  std::string name;  // as the build list names it ("main menu"), else the file's stem
  std::string path;  // relative to the data folder: "scenes/level.json"
  bool isLoaded = false;
};

class AsyncOperation {
 public:
  float progress = 0;  // [0, 1]; holds at 0.9 while activation is not allowed
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string error;  // set when the scene could not load
};

class SceneManager : public Subsystem {
 public:
  explicit SceneManager(World& world);
  int order() const override { return -1000; }
  void Update(float dt) override;

  // The build list from data/build.json: {"scenes": ["scenes/start.json",
  // {"path": "scenes/menu.json", "name": "main menu"}, ...]}.
  const std::vector<std::string>& buildList();
  int sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }
  int BuildIndexOf(const std::string& nameOrPath);

  // At the end of this frame.
  void Load(int buildIndex);
  void Load(const std::string& nameOrPath);
  std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
  // At once (the runner's first scene, tests). Throws SceneError on a broken file.
  void LoadNow(int buildIndex);
  void LoadFileNow(const std::string& path);  // a file outside the build list
  const Scene& active() const { return active_; }

  // Static forms on the current world.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene GetActiveScene();

 private:
  void Replace(const std::string& path, int buildIndex);
  std::string NameOf(const std::string& path, int buildIndex);
  World& world_;
  Scene active_;
  std::vector<std::string> build_;
  std::vector<std::string> names_;
  bool buildRead_ = false;
  struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    int buildIndex;
    int frames = 0;
    bool scheduled = false;
  };
  std::vector<AsyncLoad> async_;
};

}  // namespace sw
