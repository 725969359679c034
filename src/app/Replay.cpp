/*
 * Turns a run into timeline lines and reads its start back out of them. Each line goes through
 * Write, which stamps it with the current frame number. EndFrame moves that number on, so what is
 * written before it belongs to the frame about to step, and Finish stamps the end line with the
 * number of frames ended.
 */
#include "app/Replay.h"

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

void InputRecorder::EndFrame(float dt) {
  // lastDt_ starts at -1, so the first frame writes its time; frames of 0.02, 0.02 and 0.01 s give
  // lines at frames 0 and 2.
  if (dt != lastDt_) {
    InputEvent e;
    e.kind = InputKind::Dt;
    e.value.x = dt;
    Write(std::move(e));
    lastDt_ = dt;
  }
  ++frame_;
}

void InputRecorder::Copy(const InputEvent& e) {
  if (KindInfo(e.kind).source == InputSource::Harness) Write(e);
}

void InputRecorder::Finish() {
  // The destructor calls this again after an explicit Finish; the flag keeps the end line single.
  if (finished_) return;
  finished_ = true;
  InputEvent end;
  end.kind = InputKind::End;
  Write(std::move(end));
  out_.flush();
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
