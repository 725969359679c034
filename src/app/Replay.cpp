#include "app/Replay.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sw {

using nlohmann::json;

RunStart ReadRunStart(const std::vector<InputEvent>& timeline) {
  RunStart s;
  for (const InputEvent& e : timeline) {
    const json j = json::parse(e.line);
    if (j.contains("seed")) {
      s.found = true;
      s.seed = j["seed"].get<uint64_t>();
      s.scene = j.value("scene", s.scene);
      s.mission = j.value("mission", s.mission);
      s.hero = j.value("hero", s.hero);
      s.width = j.value("width", 0);
      s.height = j.value("height", 0);
    }
    if (j.contains("end")) s.frames = e.frame;
  }
  return s;
}

InputRecorder::InputRecorder(const std::string& path, const RunStart& start)
    : out_(path, std::ios::trunc), path_(path) {
  if (!out_) throw std::runtime_error("--record: cannot write " + path);
  json head = {{"frame", 0}, {"seed", start.seed}, {"scene", start.scene}};
  if (start.mission > 0) head["mission"] = start.mission;
  if (start.hero >= 0) head["hero"] = start.hero;
  // Taps and the pointer are in pixels of this screen.
  if (start.width > 0) head["width"] = start.width;
  if (start.height > 0) head["height"] = start.height;
  Write(head);
}

InputRecorder::~InputRecorder() {
  Finish();
}

void InputRecorder::Write(json& line) {
  if (!line.contains("frame")) line["frame"] = frame_;
  out_ << line.dump() << "\n";
}

void InputRecorder::Check() {
  if (failed_) return;
  errno = 0;
  out_.flush();
  if (out_) return;
  failed_ = true;
  std::cerr << "--record: cannot write " << path_ << " ("
            << (errno ? std::strerror(errno) : "write failed")
            << "); the recording is incomplete\n";
}

void InputRecorder::EndFrame(float dt) {
  if (dt != lastDt_) {
    json line = {{"frame", frame_}, {"dt", dt}};
    Write(line);
    lastDt_ = dt;
  }
  ++frame_;
  // Once a second at 60 frames a second: a run cut short keeps all but its last moments, and
  // a full disk is said while the run goes on.
  if (frame_ % 60 == 0) Check();
}

void InputRecorder::Copy(const std::string& line) {
  json j = json::parse(line);
  // Device input reaches the recording as it reaches the world; the head, the end and the
  // frame times are written anew.
  for (const char* anew : {"seed", "end", "dt", "key", "pointer", "mouse", "scroll", "touches",
                           "accel", "pad", "stick"})
    if (j.contains(anew)) return;
  j["frame"] = frame_;
  Write(j);
}

void InputRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  json line = {{"frame", frame_}, {"end", true}};
  Write(line);
  Check();
  if (!failed_) out_.close();
  if (!failed_ && !out_) {
    failed_ = true;
    std::cerr << "--record: cannot write " << path_ << "; the recording is incomplete\n";
  }
}

void InputRecorder::Key(std::string_view key, bool down) {
  json line = {{"frame", frame_}, {"key", key}, {"down", down}};
  Write(line);
}

void InputRecorder::MouseButton(int button, bool down) {
  json line = {{"frame", frame_}, {"mouse", button}, {"down", down}};
  Write(line);
}

void InputRecorder::Pointer(Vector2 p) {
  json line = {{"frame", frame_}, {"pointer", {p.x, p.y}}};
  Write(line);
}

void InputRecorder::Scroll(float amount) {
  json line = {{"frame", frame_}, {"scroll", amount}};
  Write(line);
}

void InputRecorder::Touches(const std::vector<Touch>& touches) {
  json list = json::array();
  for (const Touch& t : touches)
    list.push_back({t.fingerId, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y,
                    static_cast<int>(t.phase)});
  json line = {{"frame", frame_}, {"touches", list}};
  Write(line);
}

void InputRecorder::Acceleration(const Vector3& g) {
  // The window reports it every frame; a line only when it moves.
  if (g == lastG_) return;
  lastG_ = g;
  json line = {{"frame", frame_}, {"accel", {g.x, g.y, g.z}}};
  Write(line);
}

void InputRecorder::Pad(PadButton b, bool down) {
  json line = {{"frame", frame_}, {"pad", static_cast<int>(b)}, {"down", down}};
  Write(line);
}

void InputRecorder::Stick(PadStick s, Vector2 value) {
  json line = {{"frame", frame_}, {"stick", static_cast<int>(s)}, {"value", {value.x, value.y}}};
  Write(line);
}

}  // namespace sw
