/*
 * Steps a world through a set number of frames without a window, feeding it a timeline and
 * printing chosen fields as JSON lines. RunHeadless checks the options, builds the world and loads
 * the scene; each frame then applies its timeline events, lets the beforeStep hook act, closes the
 * recorder's frame and steps. TimelinePlayer passes device events to Input and harness events to
 * objects found by path, while Dumper and FrameLog gather what is printed. Clicks, presses and
 * screenshots go through the shared hooks, which must be installed before the run or those
 * requests fail.
 */
#include "app/Runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/Replay.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/FieldJson.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace sw {

using nlohmann::json;

RunnerHooks& Hooks() {
  // One set of hooks for the whole process, built on the first call, so it can be used whatever
  // the order in which static objects are set up.
  static RunnerHooks h;
  return h;
}

std::vector<InputEvent> ReadInputTimeline(const std::string& path) {
  std::error_code ec;
  // On some platforms a folder opens like a file and fails only when read, so it is told apart
  // first.
  if (std::filesystem::is_directory(path, ec))
    throw std::runtime_error(path + ": is a folder; --input takes a file of JSON lines");
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open the input timeline");
  std::vector<InputEvent> events;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    size_t start = line.find_first_not_of(" \t\r");
    // Blank lines and // lines are skipped after being counted, so the number in an error is the
    // line's number in the file. The \r in the set makes a blank line with a Windows ending count
    // as blank.
    if (start == std::string::npos || line.compare(start, 2, "//") == 0) continue;
    InputEvent e;
    if (std::string error; !ReadInputLine(line, e, error))
      throw std::runtime_error(Printable(path + ":" + std::to_string(lineNo) + ": " + error));
    e.lineNo = lineNo;
    events.push_back(std::move(e));
  }
  // getline ends the loop both at the end of the file and on a read error; without this check a
  // half-read timeline would pass for a whole one.
  if (in.bad()) throw std::runtime_error(path + ": cannot read the input timeline");
  // TimelinePlayer stops at the first event of a later frame, so the events must be in frame
  // order. The sort is stable because lines of one frame have to act in file order, such as a
  // press before its release.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  return events;
}

GameObject* FindByPath(World& world, const std::string& path) {
  return FindUnder(world.roots(), path);
}

// Splits each group at its commas, skipping empty items, and throws at the first one that is
// malformed or names an unknown component or field. The type registry must be filled before this
// is called.
Dumper::Dumper(const std::vector<std::string>& specs) {
  for (const std::string& group : specs) {
    std::stringstream ss(group);
    std::string item;
    while (std::getline(ss, item, ',')) {
      if (item.empty()) continue;
      // The last colon splits the item, so a path may hold colons itself: "/Hud/Bar:Image.fill"
      // gives the path "/Hud/Bar" and the field "Image.fill", which is then cut at its first dot
      // into "Image" and "fill".
      size_t colon = item.rfind(':');
      if (colon == std::string::npos || item.front() != '/' ||
          item.find('.', colon) == std::string::npos)
        throw std::runtime_error("--dump: expected /PATH:Component.field, got \"" + item + "\"");
      Spec d{item, item.substr(0, colon), item.substr(colon + 1), false, {}};
      // A described component's field can be checked before the run.
      const std::string comp = d.field.substr(0, d.field.find('.'));
      const std::string field = d.field.substr(comp.size() + 1);
      // These two are not looked up in the registry here; a wrong field on them shows only when
      // Print reads it from a live object.
      if (comp != "GameObject" && comp != "Transform") {
        const TypeRecord* type = TypeRegistry::Get().Find(comp);
        if (!type)
          throw std::runtime_error("--dump " + item + ": no component type \"" + comp + "\"");
        if (field != "enabled" && !type->fields.FindField(field))
          throw std::runtime_error("--dump " + item + ": " + comp + " has no field \"" + field +
                                   "\"");
      }
      specs_.push_back(std::move(d));
    }
  }
}

// Writes one JSON line holding a value for each spec. A missing object gives null and no error; a
// field that cannot be read gives null too, but its first error is kept for Report.
void Dumper::Print(World& world, int frame, std::ostream& out) {
  if (specs_.empty()) return;
  json line;
  line["frame"] = frame;
  line["time"] = world.time().time;
  json values = json::object();
  for (Spec& d : specs_) {
    // An object may come and go during a run; one that is there must answer the field.
    GameObject* go = FindByPath(world, d.path);
    json v;
    std::string error;
    if (go) {
      d.found = true;
      if (!ReadObjectField(*go, d.field, v, error)) {
        if (d.error.empty()) d.error = d.key + ": " + error;
        v = nullptr;
      }
    }
    values[d.key] = v;
  }
  line["values"] = values;
  out << line.dump() << "\n";
}

// Call it after the last Print, since it judges by the found flags and errors those calls left.
// Only a field that could not be read makes it return false.
bool Dumper::Report(std::ostream& err) const {
  bool ok = true;
  for (const Spec& d : specs_) {
    if (!d.error.empty()) {
      err << "--dump " << Printable(d.error) << "\n";
      ok = false;
    } else if (!d.found) {
      // Not an error: a run may dump alternatives (whichever hero spawned).
      err << "warning: --dump " << Printable(d.key) << ": no object at " << Printable(d.path)
          << " in any dumped frame\n";
    }
  }
  return ok;
}

namespace {

// The order of the tests decides the type: 3 becomes an int and 3.0 a float, and an integer that
// JsonToInt refuses is tried as a float. What matches no test gives an empty Arg.
Arg ToArg(const json& v, World& world) {
  if (v.is_boolean()) return v.get<bool>();
  int i;
  float f;
  if (v.is_number_integer() && JsonToInt(v, i)) return i;
  if (JsonToFloat(v, f)) return f;
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    // A string starting with a slash becomes a reference when an object stands at that path now;
    // otherwise it is passed on as plain text.
    if (!s.empty() && s.front() == '/')
      if (GameObject* go = FindByPath(world, s)) return Ref<GameObject>(go);
    return s;
  }
  return {};
}

// Applies a click, press, call or set; returns false with error on a mistake.
bool ApplyHarness(World& world, const InputEvent& e, std::string& error) {
  auto& hooks = Hooks();
  std::string path = e.text;
  // A set's text is the path, a colon and the field, cut at the last colon; for the other kinds
  // the whole text is the path.
  if (e.kind == InputKind::Set) path = e.text.substr(0, e.text.rfind(':'));
  GameObject* go = FindByPath(world, path);
  if (!go) {
    error = "no object at " + path;
    return false;
  }
  switch (e.kind) {
    case InputKind::Click:
      if (!hooks.click) {
        error = "clicks need the user interface";
        return false;
      }
      return hooks.click(*go, error);
    case InputKind::Press:
      if (!hooks.pointer) {
        error = "presses need the user interface";
        return false;
      }
      return hooks.pointer(*go, e.down, error);
    case InputKind::Call: {
      const Arg arg = e.json.empty() ? Arg{} : ToArg(json::parse(e.json), world);
      bool receiver = false;
      // All receivers are checked before the message is sent, so an argument that the second
      // component refuses does not leave the first one already called. The converted value is
      // dropped; only whether it converts matters here.
      for (const auto& c : go->components()) {
        const MethodInfo* m = c->type() ? c->type()->FindMethod(e.method) : nullptr;
        if (!m) continue;
        receiver = true;
        Arg converted;
        if (!detail::ConvertArg(arg, m->arg, converted)) {
          error = path + ": " + c->type()->name + "." + e.method + " takes " + ArgKindName(m->arg);
          return false;
        }
      }
      if (!receiver) {
        error = path + ": no component has a method \"" + e.method + "\"";
        return false;
      }
      go->SendMessage(e.method, arg);
      return true;
    }
    case InputKind::Set:
      if (WriteObjectField(*go, e.text.substr(e.text.rfind(':') + 1), json::parse(e.json), error))
        return true;
      error = e.text + ": " + error;
      return false;
    default:
      error = "nothing to do in this line";
      return false;
  }
}

// Figures of every frame the runner drew, for --stats.
class FrameLog {
 public:
  void Reserve(int frames) {
    for (auto* v : {&draws_, &shadowDraws_, &triangles_, &stepMs_, &buildMs_, &rasterMs_})
      v->reserve(frames);
  }
  void Add(World& world, std::chrono::steady_clock::time_point stepStart) {
    Renderer* r = world.FindSubsystem<Renderer>();
    // A frame without a render context adds nothing, so "frames" in the summary counts the frames
    // measured, not the frames run.
    if (!r || !r->hasContext()) return;
    const RenderStats& s = r->stats();
    // Read before FinishFrame is called, so that the time spent there counts as raster time and
    // not as step time.
    stepMs_.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart)
            .count());
    rasterMs_.push_back(r->FinishFrame());
    draws_.push_back(s.drawCalls);
    shadowDraws_.push_back(s.shadowDrawCalls);
    triangles_.push_back(s.triangles);
    buildMs_.push_back(s.buildMs);
  }
  // Counts as mean and max over the frames; times as median (past the first frames, which
  // upload the scene's meshes and textures) and max.
  json Summary() const {
    json j;
    j["frames"] = draws_.size();
    j["drawCalls"] = Counts(draws_);
    j["shadowDrawCalls"] = Counts(shadowDraws_);  // included in drawCalls
    j["triangles"] = Counts(triangles_);
    j["stepMs"] = Times(stepMs_);
    j["buildMs"] = Times(buildMs_);
    j["rasterMs"] = Times(rasterMs_);
    json line;
    line["stats"] = j;
    return line;
  }

 private:
  static json Counts(const std::vector<double>& v) {
    // No frames give null instead of a division by zero. The mean keeps one decimal: 10, 11 and 11
    // give 10.7.
    if (v.empty()) return nullptr;
    double sum = 0, max = 0;
    for (double x : v) sum += x, max = std::max(max, x);
    return {{"mean", std::round(sum / double(v.size()) * 10) / 10}, {"max", int64_t(max)}};
  }
  // Takes a copy, because dropping and reordering entries must not disturb the log.
  static json Times(std::vector<double> v) {
    if (v.empty()) return nullptr;
    // Taken before the early frames are dropped, so the max still shows the cost of loading.
    const double max = *std::max_element(v.begin(), v.end());
    // Short runs keep all their frames: 10 entries stay 10, while 11 become 6. With an even count
    // the median is the upper of the two middle values, so 1, 2, 3, 4 gives 3.
    if (v.size() > 10) v.erase(v.begin(), v.begin() + 5);
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    auto ms = [](double x) { return std::round(x * 1000) / 1000; };
    return {{"median", ms(v[v.size() / 2])}, {"max", ms(max)}};
  }
  std::vector<double> draws_, shadowDraws_, triangles_, stepMs_, buildMs_, rasterMs_;
};

}  // namespace

TimelinePlayer::TimelinePlayer(std::vector<InputEvent> events, std::string file)
    : events_(std::move(events)), file_(std::move(file)) {}

// Applies the events due by this frame and returns false if a harness event failed; the rest of
// the frame's events are still applied. Call it with rising frame numbers, as next_ only moves
// forward and each event is used once.
bool TimelinePlayer::Apply(World& world, int frame, float& dt, std::ostream& err,
                           const std::function<void(const InputEvent&)>& applied) {
  bool ok = true;
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const InputEvent& e = events_[next_];
    // Told before the event takes effect, and also of events that then fail.
    if (applied) applied(e);
    switch (KindInfo(e.kind).source) {
      case InputSource::Device:
        ApplyInput(e, world.Get<Input>());
        continue;
      case InputSource::Run:
        // dt belongs to the caller and keeps this value in later frames until another such line:
        // 0.02 at frame 5 holds from frame 5 on.
        if (e.kind == InputKind::Dt) dt = e.value.x;
        continue;  // the head and end lines were read before the run
      case InputSource::Harness:
        break;
    }
    std::string error;
    if (!ApplyHarness(world, e, error)) {
      err << Printable(file_ + ":" + std::to_string(e.lineNo) + ": frame " +
                       std::to_string(e.frame) + ": " + error)
          << "\n";
      ok = false;
    }
  }
  return ok;
}

bool CheckRunOptions(const RunOptions& o, std::string& error) {
  // The first mistake found is the one reported. The frame time test is negated so that NaN, which
  // fails every comparison, is refused as well. Frames count from 1 for --shot-frame, and -1
  // stands for the last.
  if (o.scene.empty())
    error = "--scene: expected a build index (0, 1, ...) or a scene file, got nothing";
  else if (!(o.dt > 0.0f && o.dt <= 1.0f))
    error =
        "--dt: expected a frame time in seconds above 0 and at most 1, got " + std::to_string(o.dt);
  else if (o.frames < 0)
    error = "--frames: expected 0 or more frames, got " + std::to_string(o.frames);
  else if (o.every < 0)
    error = "--every: expected 0 (only the last frame) or more, got " + std::to_string(o.every);
  else if (o.shotFrame < -1 || o.shotFrame == 0 || o.shotFrame > o.frames)
    error = "--shot-frame: expected a frame from 1 to --frames (" + std::to_string(o.frames) +
            "), got " + std::to_string(o.shotFrame);
  else if (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384)
    error = "--width/--height: expected 1 to 16384 pixels";
  // The recorder starts its file afresh: the timeline would be gone before it is read.
  if (std::error_code ec; error.empty() && !o.recordFile.empty() && !o.inputFile.empty() &&
                          std::filesystem::equivalent(o.inputFile, o.recordFile, ec))
    error = "--record: " + o.recordFile + " is the timeline being played; record into another file";
  if (!error.empty() || o.shotFile.empty()) return error.empty();
  // Said now rather than after the whole run.
  namespace fs = std::filesystem;
  std::error_code ec;
  // A bare file name such as "shot.png" has an empty parent path; the current folder is then the
  // one tested for writing.
  const fs::path shot(o.shotFile), folder = shot.parent_path();
  if (o.frames == 0)
    error = "--shot: no frame to take it of (--frames 0)";
  else if (fs::is_directory(shot, ec))
    error = "--shot: " + o.shotFile + " is a folder; expected a PNG file name";
  else if (!folder.empty() && !fs::is_directory(folder, ec))
    error =
        "--shot: no folder " + folder.string() + " to write " + shot.filename().string() + " into";
  else if (const fs::path into = folder.empty() ? fs::path(".") : folder;
           access(into.c_str(), W_OK) != 0)
    error = "--shot: cannot write into " + into.string() + ": " + std::strerror(errno);
  return error.empty();
}

// Tells whether the text is meant as a build index, not whether such a scene exists. "3" gives
// true and 3; digits too large for an int give true and -1, so the caller reports a missing index
// instead of looking for a file of that name; "-1" gives false and counts as a file.
bool SceneIndex(const std::string& scene, int& index) {
  if (scene.empty() || scene.find_first_not_of("0123456789") != std::string::npos) return false;
  index = -1;
  const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  if (ec != std::errc() || end != scene.data() + scene.size()) index = -1;
  return true;
}

// Loads by file name or by build index, and throws SceneError when the index is outside the build
// list.
void LoadFirstScene(SceneManager& scenes, const std::string& scene) {
  int index;
  if (!SceneIndex(scene, index)) return scenes.LoadFileNow(scene);
  const int count = scenes.sceneCountInBuildSettings();
  if (index >= 0 && index < count) return scenes.LoadNow(index);
  std::string why = scenes.buildListError();  // a broken list is the likelier cause
  if (why.empty())
    why = count == 0 ? "the build list is empty"
                     : "the build list has " + std::to_string(count) + ": 0 to " +
                           std::to_string(count - 1);
  throw SceneError("--scene: no scene with build index " + scene + " (" + why + ")");
}

// Returns 0, or 1 when the scene does not load and 2 when the options, the input, a dump spec, the
// afterLoad check or the recording file is refused. Failures during the run do not stop it: 3 is a
// timeline event, 4 the screenshot, 5 a dumped field, and a later failure replaces an earlier
// code.
int RunHeadless(const RunOptions& o, std::ostream& out, std::ostream& err) {
  Log::SetEcho(o.log);
  std::vector<InputEvent> timeline;
  try {
    std::string error;
    if (!CheckRunOptions(o, error)) throw std::runtime_error(error);
    // A timeline the caller has already read is used as it is, since a pipe could not be read a
    // second time.
    if (o.timeline)
      timeline = *o.timeline;
    else if (!o.inputFile.empty())
      timeline = ReadInputTimeline(o.inputFile);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 2;
  }

  auto world = std::make_unique<World>(o.seed);
  world->MakeCurrent();
  std::unique_ptr<Dumper> dump;
  try {
    dump = std::make_unique<Dumper>(o.dump);  // once the world has registered the engine's types
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 2;
  }
  // Pointer and taps are in pixels of this screen, as a recording's were.
  Screen::SetSize(o.width, o.height);
  // Runs ahead of the scene, so that what the hook sets up in the world is there when the scene
  // loads.
  if (Hooks().beforeLoad) Hooks().beforeLoad(*world);
  auto& scenes = world->Get<SceneManager>();
  try {
    LoadFirstScene(scenes, o.scene);
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }
  if (std::string error; Hooks().afterLoad && !Hooks().afterLoad(*world, error)) {
    err << error << "\n";
    return 2;
  }

  auto printDump = [&](int frame) { dump->Print(*world, frame, out); };

  FrameLog figures;
  if (o.stats) figures.Reserve(o.frames);

  std::unique_ptr<InputRecorder> recorder;
  // Opening the recorder empties its file, so this waits until the scene has loaded and passed
  // afterLoad; a start that is refused leaves an earlier recording untouched.
  if (!o.recordFile.empty()) {
    try {
      RunStart head;
      head.seed = o.seed;
      head.scene = o.scene;
      head.mission = o.mission;
      head.hero = o.hero;
      head.width = o.width;
      head.height = o.height;
      recorder = std::make_unique<InputRecorder>(o.recordFile, head);
    } catch (const std::exception& e) {
      err << e.what() << "\n";
      return 2;
    }
    world->Get<Input>().SetObserver(recorder.get());
  }
  auto copy = [rec = recorder.get()](const InputEvent& e) {
    if (rec) rec->Copy(e);
  };

  TimelinePlayer player(std::move(timeline), o.inputFile);
  float dt = o.dt;
  int status = 0;
  for (int frame = 0; frame < o.frames; ++frame) {
    if (!player.Apply(*world, frame, dt, err, copy)) status = 3;
    if (Hooks().beforeStep) Hooks().beforeStep(*world);
    // Must follow the timeline and the hook: it moves the recorder to the next frame, and input
    // fed after it would be recorded one frame late.
    if (recorder) recorder->EndFrame(dt);
    const auto stepStart = std::chrono::steady_clock::now();
    world->Step(dt);
    if (o.stats) figures.Add(*world, stepStart);
    int done = frame + 1;
    // Frames are numbered from 1 in the output, after their step: with --every 30 the first line
    // shows the world after 30 steps.
    if (o.every > 0 && done % o.every == 0) printDump(done);
    if (!o.shotFile.empty() && (o.shotFrame == done || (o.shotFrame < 0 && done == o.frames))) {
      if (!Hooks().shot || !Hooks().shot(*world, o.shotFile, o.width, o.height)) {
        err << "cannot write the screenshot " << o.shotFile << "\n";
        status = 4;
      }
    }
  }
  // Prints the last frame unless the loop just did: 100 frames with --every 30 print 30, 60, 90
  // and 100, while 90 frames print 90 once. Testing for 0 first keeps the remainder from dividing
  // by zero.
  if (o.every <= 0 || o.frames % o.every != 0) printDump(o.frames);
  if (o.stats) out << figures.Summary().dump() << "\n";
  out.flush();
  if (!dump->Report(err)) status = 5;
  if (recorder) {
    // Detached before the end line is written, so that no input seen while the world is taken down
    // can land after it.
    world->Get<Input>().SetObserver(nullptr);
    recorder->Finish();
  }
  world.reset();
  return status;
}

}  // namespace sw
