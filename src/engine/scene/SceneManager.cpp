/*
 * Switches the world from one scene to another, either at once or through a single pending
 * request. Ask stores the request, Due queues a callback for the start of a frame, and RunPending
 * performs the switch there once EndFrame has reported a finished frame. A plain load is due
 * immediately; an asynchronous one becomes due from Update after its progress has climbed. Both
 * ways end in Replace, which reads the new file before destroying the old objects. The build list
 * is read on first use and kept.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace sw {

SceneManager::SceneManager(World& world) : world_(world) {}

const std::vector<std::string>& SceneManager::buildList() {
  if (buildRead_) return build_;
  // Set before reading, so a missing or broken list is reported once and not read again on each
  // call.
  buildRead_ = true;
  std::string path = Assets::DataPath("build.json");
  std::ifstream in(path);
  if (!in) {
    buildError_ = path + ": cannot open the build list";
    Log::Error(buildError_);
    return build_;
  }
  size_t i = 0;
  try {
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
      throw std::runtime_error("expected {\"scenes\": [...]}");
    for (const auto& s : doc["scenes"]) {
      const bool named = s.is_object() && s.contains("path") && s["path"].is_string() &&
                         (!s.contains("name") || s["name"].is_string());
      if (!named && !s.is_string())
        throw std::runtime_error("scenes[" + std::to_string(i) +
                                 "]: expected a scene file or {\"path\": ..., \"name\": ...}");
      // Both lists grow together: names_[i] belongs to build_[i] and is empty when the entry gives
      // no name.
      build_.push_back(named ? s["path"].get<std::string>() : s.get<std::string>());
      names_.push_back(named ? s.value("name", std::string()) : std::string());
      ++i;
    }
  } catch (const std::exception& e) {
    // The scenes before the mistake stay listed.
    buildError_ = path + ": " + e.what();
    Log::Error(buildError_);
  }
  return build_;
}

// Matches the listed path, the given name or the file's stem, so "level" finds
// "scenes/level.json". The earliest entry that matches in any of these ways wins; -1 means none.
int SceneManager::BuildIndexOf(const std::string& nameOrPath) {
  const auto& list = buildList();
  for (size_t i = 0; i < list.size(); ++i) {
    std::filesystem::path p(list[i]);
    if (list[i] == nameOrPath || names_[i] == nameOrPath || p.stem().string() == nameOrPath)
      return static_cast<int>(i);
  }
  return -1;
}

void SceneManager::Replace(const std::string& path, int buildIndex) {
  // The new scene is read before the old one goes, so a broken file leaves the game running.
  std::vector<GameObject*> old;
  // Collected before the load, as afterwards the new roots would be among them. Templates stay,
  // since they belong to the world and not to a scene.
  for (GameObject* go : world_.roots())
    if (!go->isTemplate()) old.push_back(go);
  // A throw here leaves the old objects and active_ untouched.
  LoadedObjects loaded = LoadSceneFile(world_, path);
  world_.NotifySceneUnloading();
  std::vector<Ref<GameObject>> oldRefs(old.begin(), old.end());
  // Each Ref is asked again at its turn, so a root that went away during an earlier destroy is
  // skipped.
  for (auto& r : oldRefs)
    if (GameObject* go = r.get(); go && !go->dontDestroyOnLoadFlag()) world_.DestroyImmediate(go);
  // Set before AwakeObjects, so code that runs on waking already sees the new scene as the active
  // one.
  active_.buildIndex = buildIndex;
  active_.name = NameOf(path, buildIndex);
  active_.path = path;
  active_.isLoaded = true;
  world_.AwakeObjects(loaded.roots);
  world_.NotifySceneLoaded();
  Log::Info("scene " + active_.name + " loaded");
}

std::string SceneManager::NameOf(const std::string& path, int buildIndex) {
  buildList();
  if (buildIndex >= 0 && buildIndex < static_cast<int>(names_.size()) &&
      !names_[buildIndex].empty())
    return names_[buildIndex];
  return std::filesystem::path(path).stem().string();
}

void SceneManager::LoadNow(int buildIndex) {
  Drop();
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
    throw SceneError("no scene with build index " + std::to_string(buildIndex) + " in " +
                     (buildError_.empty() ? Assets::DataPath("build.json") : buildError_));
  Replace(Assets::DataPath(list[buildIndex]), buildIndex);
}

// Compares canonical paths, so another spelling of a listed file still gets its build index. A
// file outside the list gets -1, and Load can then reload it by its path.
void SceneManager::LoadFileNow(const std::string& path) {
  Drop();
  int index = -1;
  const auto& list = buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (std::filesystem::weakly_canonical(Assets::DataPath(list[i])) ==
        std::filesystem::weakly_canonical(path))
      index = static_cast<int>(i);
  Replace(path, index);
}

// The replaced operation ends as done with an error, and its callbacks are discarded uncalled. A
// request already taken by RunPending is no longer in pending_ and is not affected.
void SceneManager::Drop() {
  if (pending_.op && !pending_.op->isDone) {
    pending_.op->isDone = true;
    pending_.op->error = "replaced by a later scene request";
    pending_.op->completed_.clear();
  }
  pending_ = Request{};
}

void SceneManager::Ask(Request request) {
  Drop();
  pending_ = std::move(request);
  drawnSinceAsked_ = false;
  if (pending_.due) Due();
}

// startQueued_ keeps it to one queued callback; a request that replaces another shares the
// callback already waiting.
void SceneManager::Due() {
  pending_.due = true;
  if (startQueued_) return;
  startQueued_ = true;
  world_.AtStartOfNextFrame([this] { RunPending(); });
}

void SceneManager::RunPending() {
  startQueued_ = false;
  // The request this callback was queued for may have been dropped, or replaced by an asynchronous
  // one that is not due yet.
  if ((pending_.buildIndex < 0 && pending_.file.empty()) || !pending_.due) return;
  // Asked between frames, nothing has been drawn since, so wait one more frame.
  if (!drawnSinceAsked_) {
    Due();
    return;
  }
  // Taken out before the load, so a scene request made by code that runs during the switch becomes
  // the next pending one instead of being wiped afterwards.
  Request r = std::move(pending_);
  pending_ = Request{};
  try {
    const auto& list = buildList();
    if (!r.file.empty())
      Replace(r.file, -1);
    else if (r.buildIndex >= static_cast<int>(list.size()))
      throw SceneError("no scene with build index " + std::to_string(r.buildIndex) + " in " +
                       Assets::DataPath("build.json"));
    else
      Replace(Assets::DataPath(list[r.buildIndex]), r.buildIndex);
  } catch (const std::exception& e) {
    if (r.op) r.op->error = e.what();
    Log::Error(e.what());
  }
  if (!r.op) return;
  // Reached after a failure too; error tells the two apart.
  r.op->progress = 1;
  r.op->isDone = true;
  // Moved out first, so a callback that calls OnCompleted again cannot change the list being
  // walked.
  auto calls = std::move(r.op->completed_);
  r.op->completed_.clear();
  for (auto& fn : calls) fn();
}

void SceneManager::Load(int buildIndex) {
  // Refused now because a negative index with no file is how RunPending recognises that nothing is
  // pending. An index past the end is only reported when the request runs.
  if (buildIndex < 0) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(buildIndex));
    return;
  }
  Ask(Request{buildIndex, nullptr, 0, true, {}});
}

void SceneManager::Load(const std::string& nameOrPath) {
  int index = BuildIndexOf(nameOrPath);
  if (index < 0 && active_.buildIndex < 0 && !active_.path.empty() && nameOrPath == active_.path) {
    Request reload;
    reload.file = nameOrPath;
    reload.due = true;
    Ask(std::move(reload));
    return;
  }
  if (index < 0) {
    Log::Error("LoadScene: no scene \"" + Shown(nameOrPath) + "\" in the build list");
    return;
  }
  Load(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  // Returns an operation that is already done, and leaves any pending request alone.
  if (buildIndex < 0) {
    op->error = "no scene with build index " + std::to_string(buildIndex);
    op->isDone = true;
    Log::Error("LoadSceneAsync: " + op->error);
    return op;
  }
  Ask(Request{buildIndex, op, 0, false, {}});
  return op;
}

void SceneManager::Update(float) {
  // Progress climbs over a few frames to 0.9; one more frame shows that, then the switch.
  Request& r = pending_;
  if (!r.op || r.due) return;
  if (r.op->progress >= 0.9f) {
    if (r.op->allowSceneActivation) Due();
    return;
  }
  ++r.frames;
  // Updates 1, 2 and 3 give 0.3, 0.6 and 0.9; the fourth finds 0.9 and calls Due if activation is
  // allowed. Otherwise progress holds and each later update asks again.
  r.op->progress = std::min(0.9f, 0.3f * static_cast<float>(r.frames));
}

void SceneManager::LoadScene(int buildIndex) {
  World::Current().Get<SceneManager>().Load(buildIndex);
}
void SceneManager::LoadScene(const std::string& name) {
  World::Current().Get<SceneManager>().Load(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  return World::Current().Get<SceneManager>().LoadAsync(buildIndex);
}
Scene SceneManager::GetActiveScene() {
  return World::Current().Get<SceneManager>().active();
}

}  // namespace sw
