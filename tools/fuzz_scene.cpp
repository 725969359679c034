// libFuzzer entry for the scene loader: `make fuzz` builds it with clang and runs it on the
// real scenes (see tests/fuzz/SceneFuzz.h for what one case does).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/fuzz/SceneFuzz.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sw::fuzz::Setup(SW_SOURCE_DIR "/data");
  sw::Log::SetEcho(false);
  std::atexit(sw::fuzz::Cleanup);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::fuzz::RunScene(data, size);
  return 0;
}
