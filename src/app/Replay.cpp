#include "app/Replay.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace sw {

RunStart ReadRunStart(const std::vector<InputEvent>& timeline) {
  RunStart s;
  for (const InputEvent& e : timeline) {
    if (e.kind == InputKind::Seed) {
      s.found = true;
      s.seed = e.seed;
      s.scene = e.text;
      s.mission = e.mission;
      s.hero = e.hero;
      s.width = e.width;
      s.height = e.height;
    }
    if (e.kind == InputKind::End) s.frames = e.frame;
  }
  return s;
}

InputRecorder::InputRecorder(const std::string& path, const RunStart& start)
    : out_(path, std::ios::trunc), path_(path) {
  if (!out_) throw std::runtime_error("--record: cannot write " + path);
  InputEvent head;
  head.kind = InputKind::Seed;
  head.seed = start.seed;
  head.text = start.scene;
  head.mission = start.mission;
  head.hero = start.hero;
  head.width = start.width;
  head.height = start.height;
  Write(std::move(head));
}

InputRecorder::~InputRecorder() {
  Finish();
}

void InputRecorder::Write(InputEvent e) {
  e.frame = frame_;
  out_ << WriteInputLine(e) << "\n";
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
    InputEvent e;
    e.kind = InputKind::Dt;
    e.value.x = dt;
    Write(std::move(e));
    lastDt_ = dt;
  }
  ++frame_;
  // Once a second at 60 frames a second: a run cut short keeps all but its last moments, and
  // a full disk is said while the run goes on.
  if (frame_ % 60 == 0) Check();
}

void InputRecorder::Copy(const InputEvent& e) {
  if (KindInfo(e.kind).source == InputSource::Harness) Write(e);
}

void InputRecorder::Finish() {
  if (finished_) return;
  finished_ = true;
  InputEvent end;
  end.kind = InputKind::End;
  Write(std::move(end));
  Check();
  if (!failed_) out_.close();
  if (!failed_ && !out_) {
    failed_ = true;
    std::cerr << "--record: cannot write " << path_ << "; the recording is incomplete\n";
  }
}

void InputRecorder::Seen(const InputEvent& e) {
  if (e.kind == InputKind::Accel) {
    // The window reports it every frame; a line only when it moves.
    if (e.value == lastG_) return;
    lastG_ = e.value;
  }
  Write(e);
}

}  // namespace sw
