#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace sw {

SceneManager::SceneManager(World& world) : world_(world) {}

const std::vector<std::string>& SceneManager::buildList() {
  if (buildRead_) return build_;
  buildRead_ = true;
  std::string path = Assets::DataPath("build.json");
  std::ifstream in(path);
  if (!in) {
    Log::Error(path + ": cannot open the build list");
    return build_;
  }
  try {
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    for (const auto& s : doc.at("scenes")) {
      if (s.is_object()) {
        build_.push_back(s.at("path").get<std::string>());
        names_.push_back(s.value("name", std::string()));
      } else {
        build_.push_back(s.get<std::string>());
        names_.emplace_back();
      }
    }
  } catch (const std::exception& e) {
    Log::Error(path + ": " + e.what());
  }
  return build_;
}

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
  for (GameObject* go : world_.roots())
    if (!go->isTemplate()) old.push_back(go);
  LoadedObjects loaded = LoadSceneFile(world_, path);
  world_.NotifySceneUnloading();
  std::vector<Ref<GameObject>> oldRefs(old.begin(), old.end());
  for (auto& r : oldRefs)
    if (GameObject* go = r.get(); go && !go->dontDestroyOnLoadFlag()) world_.DestroyImmediate(go);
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
  if (buildIndex >= 0 && buildIndex < static_cast<int>(names_.size()) && !names_[buildIndex].empty())
    return names_[buildIndex];
  return std::filesystem::path(path).stem().string();
}

void SceneManager::LoadNow(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
    throw SceneError("no scene with build index " + std::to_string(buildIndex) + " in " +
                     Assets::DataPath("build.json"));
  Replace(Assets::DataPath(list[buildIndex]), buildIndex);
}

void SceneManager::LoadFileNow(const std::string& path) {
  int index = -1;
  const auto& list = buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (std::filesystem::weakly_canonical(Assets::DataPath(list[i])) ==
        std::filesystem::weakly_canonical(path))
      index = static_cast<int>(i);
  Replace(path, index);
}

void SceneManager::Load(int buildIndex) {
  world_.AtEndOfFrame([this, buildIndex] {
    try {
      LoadNow(buildIndex);
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  });
}

void SceneManager::Load(const std::string& nameOrPath) {
  int index = BuildIndexOf(nameOrPath);
  if (index < 0) {
    Log::Error("LoadScene: no scene \"" + nameOrPath + "\" in the build list");
    return;
  }
  Load(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  async_.push_back(AsyncLoad{op, buildIndex, 0, false});
  return op;
}

void SceneManager::Update(float) {
  // Progress climbs over a few frames to 0.9, then the scene switches at the end of a frame.
  for (size_t i = 0; i < async_.size(); ++i) {
    AsyncLoad& a = async_[i];
    if (a.op->isDone || a.scheduled) continue;
    ++a.frames;
    a.op->progress = std::min(0.9f, 0.3f * static_cast<float>(a.frames));
    if (a.op->progress >= 0.9f && a.op->allowSceneActivation) {
      auto op = a.op;
      int index = a.buildIndex;
      a.scheduled = true;
      world_.AtEndOfFrame([this, op, index] {
        try {
          LoadNow(index);
        } catch (const std::exception& e) {
          op->error = e.what();
          Log::Error(e.what());
        }
        op->progress = 1;
        op->isDone = true;
      });
    }
  }
  std::erase_if(async_, [](const AsyncLoad& a) { return a.op->isDone; });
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
