// Scenes by build index (data/build.json) or name, loaded as a frame begins once a frame has
// been drawn since the request (so a loading panel shown with it is on screen during the load,
// and the new scene's first drawn frame has run its starts and a first update), or asynchronously
// with a progress value. One request is pending at a time: a later one replaces it. Objects marked
// DontDestroyOnLoad survive.
#pragma once

#include <functional>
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
  std::string error;  // set when the scene could not load or a later request replaced it

  // Runs once the new scene is loaded and awake, before its first frame; also after a failed
  // load (error set), never for a replaced request. The scene manager keeps it, so it may
  // outlive the object that asked.
  void OnCompleted(std::function<void()> fn) { completed_.push_back(std::move(fn)); }

 private:
  friend class SceneManager;
  std::vector<std::function<void()>> completed_;
};

class SceneManager : public Subsystem {
 public:
  explicit SceneManager(World& world);
  int order() const override { return -1000; }
  void Update(float dt) override;
  void EndFrame() override { drawnSinceAsked_ = true; }

  // The build list from data/build.json: {"scenes": ["scenes/start.json",
  // {"path": "scenes/menu.json", "name": "main menu"}, ...]}.
  const std::vector<std::string>& buildList();
  // Why the list is short or empty (the file missing or broken), else empty.
  const std::string& buildListError() {
    buildList();
    return buildError_;
  }
  int sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }
  int BuildIndexOf(const std::string& nameOrPath);

  // As the next frame begins (the one after next when asked between frames).
  void Load(int buildIndex);
  // A scene of the build list by name or path; or the path of the active scene when it came
  // from a file outside the list, which reloads it.
  void Load(const std::string& nameOrPath);
  // Progress climbs to 0.9 over three frames and stays there for one drawn frame (a bar can
  // show full), then the scene switches as the next frame begins.
  std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
  // At once (the runner's first scene, tests); drops a pending request. Throws SceneError on a
  // broken file.
  void LoadNow(int buildIndex);
  void LoadFileNow(const std::string& path);  // a file outside the build list
  const Scene& active() const { return active_; }
  // The scene a pending request will load, or -1.
  int pendingBuildIndex() const { return pending_.buildIndex; }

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
  std::string buildError_;
  struct Request {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;  // null for a plain load
    int frames = 0;                      // updates seen so far
    bool due = false;                    // switches as the next frame begins
    std::string file;                    // a scene outside the build list, reloaded (buildIndex -1)
  };
  void Ask(Request request);
  void Drop();
  void Due();
  void RunPending();
  Request pending_;
  bool startQueued_ = false;
  bool drawnSinceAsked_ = false;  // a whole frame ran since the request (asked between frames)
};

}  // namespace sw
