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
#include <string_view>
#include <vector>

namespace sw {

class World;
class GameObject;

// The numbers a run starts from take the same values on the command line (--mission, --hero,
// --width, --height) and in a recording's head line.
struct StartRange {
  const char* field;
  int min, max;
};
inline constexpr StartRange kStartRanges[] = {
    {"mission", 1, 2147483647}, {"hero", 0, 2147483647}, {"width", 1, 16384}, {"height", 1, 16384}};
const StartRange& StartRangeOf(std::string_view field);

// One timeline event; see ReadInputTimeline for the format.
struct InputEvent {
  int frame = 0;
  std::string line;  // the JSON text, applied when the frame comes
  int lineNo = 0;    // in the file, for messages
};

struct RunOptions {
  std::string scene = "0";  // build index or a file path
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  int frames = 600;
  std::string inputFile;  // JSON lines
  // inputFile as already read (it may be a pipe, read only once); else the run reads it.
  std::optional<std::vector<InputEvent>> timeline;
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

// Reads JSON lines: {"frame": 10, "key": "w", "down": true}, {"frame": 12, "pointer": [400, 240],
// "down": true}, {"frame": 13, "pointer": [400, 240], "down": false}, {"frame": 20, "click":
// "/Canvas/Play"}, {"frame": 30, "axis": "Horizontal", "value": 0.5}, {"frame": 40, "call":
// "/GameController", "method": "OnLevelCheck", "arg": 1}, {"frame": 50, "set":
// "/GameController:LevelManager.Objectives", "value": 0}, {"frame": 60, "accel": [0, 0, -1]}.
// Blank lines and lines starting with // are skipped. Every line is checked for its shape
// (one action, the right types, frame from 0 to 2^31 - 1, values nested at most 16 levels, a
// key named as the keyboard names it, a head line's fields in their kStartRanges); a bad one
// throws std::runtime_error as "FILE:LINE: what".
std::vector<InputEvent> ReadInputTimeline(const std::string& path);

// Plays a timeline into a world as its frames come. Besides the lines above: {"frame": N,
// "dt": 0.016} sets the frame time from frame N on; {"frame": 0, "seed": S, "scene": "3",
// "mission": 2, "hero": 1} heads a recording and {"frame": N, "end": true} closes it (read by
// the command line, nothing to do here); device input as a window feeds it: {"mouse": 1,
// "down": true}, {"scroll": 1}, {"touches": [[finger, x, y, dx, dy, phase], ...]},
// {"pad": button, "down": true}, {"stick": 0, "value": [x, y]}.
class TimelinePlayer {
 public:
  TimelinePlayer(std::vector<InputEvent> events, std::string file);
  // Applies every line due by this frame; dt takes the latest "dt" line. Mistakes go to err as
  // FILE:LINE: what, and make it return false. applied (optional) sees each line first.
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
