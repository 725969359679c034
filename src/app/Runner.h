// The headless runner behind `stormwing sim`: loads a scene, plays an input timeline, steps
// fixed frames and prints chosen fields as JSON lines. Tests, bug reports and bots use it;
// the same seed and input always print the same lines.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace sw {

class World;
class GameObject;

struct RunOptions {
  std::string scene = "0";  // build index or a file path
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  int frames = 600;
  std::string inputFile;  // JSON lines
  // inputFile as already read (it may be a pipe, read only once); else the run reads it.
  std::optional<std::vector<InputEvent>> timeline;
  // Write what the run was fed (the timeline's and a bot's input) as a recording that replays
  // it; mission and hero go into its head line.
  std::string recordFile;
  int mission = 0, hero = -1;
  std::vector<std::string> dump;  // "PATH:Component.field"
  int every = 1;
  bool log = false;
  std::string shotFile;  // PNG written after frame shotFrame
  int shotFrame = -1;    // -1: the last frame
  int width = 1280, height = 720;
  // Draw every frame offscreen and print, after the dumps, one JSON line of frame figures:
  // {"stats": {...}} (draw calls and triangles per frame, the CPU time of the step and of
  // building the 3D frame, and the time the software GL takes to finish drawing it).
  bool stats = false;
};

// Reads a timeline of JSON lines, one InputEvent each (see InputKinds() for the kinds), in frame
// order. Blank lines and lines starting with // are skipped. A bad line throws
// std::runtime_error as "FILE:LINE: what".
std::vector<InputEvent> ReadInputTimeline(const std::string& path);

// Plays a timeline into a world as its frames come: device events into the world's Input,
// clicks, presses, calls and sets through the scene, "dt" as the frame time from its frame on;
// a recording's head and end lines are read by the command line, nothing to do here.
class TimelinePlayer {
 public:
  TimelinePlayer(std::vector<InputEvent> events, std::string file);
  // Applies every line due by this frame; dt takes the latest "dt" line. Mistakes go to err as
  // FILE:LINE: what, and make it return false. applied (optional) sees each event first.
  bool Apply(World& world, int frame, float& dt, std::ostream& err,
             const std::function<void(const InputEvent&)>& applied = {});
  bool done() const { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  std::string file_;
  size_t next_ = 0;
};

// --dump PATH:Component.field,... checked against the registered types, printed as
// {"frame": N, "time": T, "values": {...}} lines.
class Dumper {
 public:
  explicit Dumper(const std::vector<std::string>& specs);  // throws std::runtime_error
  void Print(World& world, int frame, std::ostream& out);
  // Fields that failed to read are errors (false); paths that never named an object, warnings.
  bool Report(std::ostream& err) const;

 private:
  struct Spec {
    std::string key;
    std::string path;
    std::string field;
    bool found = false;  // the path named an object in some dumped frame
    std::string error;   // the first failure to read the field
  };
  std::vector<Spec> specs_;
};

// Loads a build index or a scene file; throws SceneError (an index outside the build list too).
class SceneManager;
void LoadFirstScene(SceneManager& scenes, const std::string& scene);

// Finds an object by "/Root/Child" path, inactive ones included.
GameObject* FindByPath(World& world, const std::string& path);

// Hooks the game and the presentation layers fill in (clicks on widgets, screenshots, setup
// before the first frame such as the chosen mission and hero).
struct RunnerHooks {
  std::function<bool(GameObject& widget, std::string& error)> click;
  std::function<bool(GameObject& widget, bool down, std::string& error)> pointer;
  std::function<bool(World&, const std::string& png, int width, int height)> shot;
  std::function<void(World&)> beforeLoad;
  // Once the first scene is loaded, before its first frame: false with error set stops the run
  // (a choice on the command line the scene cannot meet).
  std::function<bool(World&, std::string& error)> afterLoad;
  // Every frame after the timeline's events, before the step (the bot plays here).
  std::function<void(World&)> beforeStep;
};
RunnerHooks& Hooks();

// Runs the whole thing; returns the exit status. Lines go to out, errors to err.
int RunHeadless(const RunOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sw
