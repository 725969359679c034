// Recordings of played runs in the runner's JSON-lines format, so that `sim --input FILE` and
// `play --replay FILE` run them again exactly: a head line with the seed and the start (scene,
// mission, hero), then every piece of device input at its frame, the frame times, and an end
// line with the number of frames.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/input/Input.h"

namespace sw {

struct RunStart {
  uint64_t seed = 1;
  std::string scene = "0";
  int mission = 0;            // 0: none chosen
  int hero = -1;              // -1: none chosen
  int width = 0, height = 0;  // [px] the screen the run was played on; 0: not said
  int frames = -1;            // from the end line; -1 when there is none
  bool found = false;
};

// The head and end lines of a timeline, if it has them.
RunStart ReadRunStart(const std::vector<InputEvent>& timeline);

// Writes what the world is fed, frame by frame: attached to the world's Input it sees the
// device input (the window's, a bot's, a replay's); a replay's other lines (clicks, calls,
// sets) come through Copy.
class InputRecorder : public InputObserver {
 public:
  // Throws std::runtime_error when the file cannot be written.
  InputRecorder(const std::string& path, const RunStart& start);
  ~InputRecorder() override;

  // Just before the step of the current frame, with its frame time; then the next frame.
  void EndFrame(float dt);
  // A replayed event: the harness's are written; device input reaches the recording as it
  // reaches the world, and the head, the end and the frame times are written anew.
  void Copy(const InputEvent& e);
  // The end line; also written by the destructor.
  void Finish();

  void Seen(const InputEvent& e) override;

 private:
  void Write(InputEvent e);
  std::ofstream out_;
  std::string path_;
  int frame_ = 0;
  float lastDt_ = -1;
  Vector3 lastG_{0, 0, -1};
  bool finished_ = false;
};

}  // namespace sw
