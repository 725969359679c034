#include "app/Runner.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace sw {

using nlohmann::json;

RunnerHooks& Hooks() {
  static RunnerHooks h;
  return h;
}

std::vector<InputEvent> ReadInputTimeline(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the input timeline");
  std::vector<InputEvent> events;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line.compare(start, 2, "//") == 0) continue;
    json j;
    try {
      j = json::parse(line);
    } catch (const std::exception& e) {
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + e.what());
    }
    if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer())
      throw std::runtime_error(path + ":" + std::to_string(lineNo) +
                               ": each line needs a whole \"frame\" number");
    events.push_back(InputEvent{j["frame"].get<int>(), line});
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return events;
}

GameObject* FindByPath(World& world, const std::string& path) {
  return FindUnder(world.roots(), path);
}

namespace {

struct DumpSpec {
  std::string key;
  std::string path;
  std::string field;
};

std::vector<DumpSpec> ParseDump(const std::vector<std::string>& specs) {
  std::vector<DumpSpec> out;
  for (const std::string& group : specs) {
    std::stringstream ss(group);
    std::string item;
    while (std::getline(ss, item, ',')) {
      if (item.empty()) continue;
      size_t colon = item.rfind(':');
      if (colon == std::string::npos)
        throw std::runtime_error("--dump: expected PATH:Component.field, got \"" + item + "\"");
      out.push_back(DumpSpec{item, item.substr(0, colon), item.substr(colon + 1)});
    }
  }
  return out;
}

Arg ToArg(const json& v, World& world) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (!s.empty() && s.front() == '/')
      if (GameObject* go = FindByPath(world, s)) return Ref<GameObject>(go);
    return s;
  }
  return {};
}

// Applies one timeline line; returns false with error on a mistake.
bool Apply(World& world, const json& j, std::string& error) {
  Input& input = Input::Get();
  if (j.contains("key")) {
    input.SetKey(j["key"].get<std::string>(), j.value("down", true));
    return true;
  }
  if (j.contains("pointer")) {
    const json& p = j["pointer"];
    if (!p.is_array() || p.size() != 2) {
      error = "\"pointer\" takes [x, y] in pixels from the bottom-left";
      return false;
    }
    input.SetPointer({p[0].get<float>(), p[1].get<float>()});
    if (j.contains("down")) input.SetMouseButton(0, j["down"].get<bool>());
    return true;
  }
  if (j.contains("axis")) {
    input.SetAxis(j["axis"].get<std::string>(), j.value("value", 0.0f));
    return true;
  }
  if (j.contains("accel")) {
    const json& a = j["accel"];
    input.SetAcceleration({a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()});
    return true;
  }
  if (j.contains("click") || j.contains("press")) {
    bool click = j.contains("click");
    std::string path = click ? j["click"].get<std::string>() : j["press"].get<std::string>();
    GameObject* go = FindByPath(world, path);
    if (!go) {
      error = "no object at " + path;
      return false;
    }
    auto& hooks = Hooks();
    if (click) {
      if (!hooks.click) {
        error = "clicks need the user interface";
        return false;
      }
      return hooks.click(*go, error);
    }
    if (!hooks.pointer) {
      error = "presses need the user interface";
      return false;
    }
    return hooks.pointer(*go, j.value("down", true), error);
  }
  if (j.contains("call")) {
    std::string path = j["call"].get<std::string>();
    GameObject* go = FindByPath(world, path);
    if (!go) {
      error = "no object at " + path;
      return false;
    }
    go->SendMessage(j.value("method", std::string()),
                    j.contains("arg") ? ToArg(j["arg"], world) : Arg{});
    return true;
  }
  if (j.contains("set")) {
    std::string spec = j["set"].get<std::string>();
    size_t colon = spec.rfind(':');
    if (colon == std::string::npos) {
      error = "\"set\" takes \"PATH:Component.field\"";
      return false;
    }
    GameObject* go = FindByPath(world, spec.substr(0, colon));
    if (!go) {
      error = "no object at " + spec.substr(0, colon);
      return false;
    }
    return WriteObjectField(*go, spec.substr(colon + 1), j.at("value"), error);
  }
  error = "nothing to do in this line";
  return false;
}

}  // namespace

int RunHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
  Log::SetEcho(o.log);
  std::vector<InputEvent> timeline;
  std::vector<DumpSpec> dump;
  try {
    if (!o.inputFile.empty()) timeline = ReadInputTimeline(o.inputFile);
    dump = ParseDump(o.dump);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 2;
  }

  auto world = std::make_unique<World>(o.seed);
  world->MakeCurrent();
  if (Hooks().beforeLoad) Hooks().beforeLoad(*world);
  auto& scenes = world->Get<SceneManager>();
  try {
    bool isIndex = !o.scene.empty() && o.scene.find_first_not_of("0123456789") == std::string::npos;
    if (isIndex)
      scenes.LoadNow(std::stoi(o.scene));
    else
      scenes.LoadFileNow(o.scene);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }

  auto printDump = [&](int frame) {
    if (dump.empty()) return;
    json line;
    line["frame"] = frame;
    line["time"] = world->time().time;
    json values = json::object();
    for (const DumpSpec& d : dump) {
      GameObject* go = FindByPath(*world, d.path);
      json v;
      std::string error;
      if (!go || !ReadObjectField(*go, d.field, v, error)) v = nullptr;
      values[d.key] = v;
    }
    line["values"] = values;
    out << line.dump() << "\n";
  };

  size_t next = 0;
  int status = 0;
  for (int frame = 0; frame < o.frames; ++frame) {
    while (next < timeline.size() && timeline[next].frame <= frame) {
      std::string error;
      json j = json::parse(timeline[next].line);
      if (!Apply(*world, j, error)) {
        err << o.inputFile << ": frame " << timeline[next].frame << ": " << error << "\n";
        status = 3;
      }
      ++next;
    }
    world->Step(o.dt);
    int done = frame + 1;
    if (o.every > 0 && done % o.every == 0) printDump(done);
    if (!o.shotFile.empty() && (o.shotFrame == done || (o.shotFrame < 0 && done == o.frames))) {
      if (!Hooks().shot || !Hooks().shot(*world, o.shotFile, o.width, o.height)) {
        err << "cannot write the screenshot " << o.shotFile << "\n";
        status = 4;
      }
    }
  }
  if (o.every <= 0 || o.frames % o.every != 0) printDump(o.frames);
  out.flush();
  world.reset();
  return status;
}

}  // namespace sw
