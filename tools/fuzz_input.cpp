// libFuzzer entry for the recording reader (`sim --input`, `play --replay`): `make fuzz` builds
// it with clang and runs it on the test timelines (see tests/fuzz/InputFuzz.h for one case).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/fuzz/InputFuzz.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sw::fuzz::Setup(SW_SOURCE_DIR "/data");
  sw::Log::SetEcho(false);
  std::atexit(sw::fuzz::Cleanup);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::fuzz::RunInput(data, size);
  return 0;
}
