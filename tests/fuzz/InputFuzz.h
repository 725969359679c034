// One case of the recording reader's fuzzing (fuzz_input from tools/fuzz_target.cpp, and the test
// that replays the kept cases in tests/fuzz/crashes-input): the bytes are a `--input` timeline or a
// played recording, read as the command line reads it (head line included) and played into the main
// menu for a few frames. A mistake must end as an error with FILE:LINE (exit status 2 or 3); a
// crash, a sanitizer report, an exception or unbounded work is a fault.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "SceneFuzz.h"
#include "app/Replay.h"
#include "app/Runner.h"

namespace sw::fuzz {

inline const std::string& InputCaseFile() {
  static const std::string path =
      (std::filesystem::path(CaseFile()).parent_path() / "case.jsonl").string();
  return path;
}

// Returns the runner's exit status; 2 when the reader refused the file.
inline int RunInput(const uint8_t* data, size_t size, int frames = 4) {
  {
    std::ofstream out(InputCaseFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  RunOptions o;
  try {
    o.timeline = ReadInputTimeline(InputCaseFile());
    ReadRunStart(*o.timeline);
  } catch (const std::runtime_error&) {
    return 2;
  }
  o.scene = "1";
  o.inputFile = InputCaseFile();
  o.frames = frames;
  o.every = 0;
  std::ostringstream out, err;
  return RunHeadless(o, out, err);
}

}  // namespace sw::fuzz
