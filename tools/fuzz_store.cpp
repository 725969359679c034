// libFuzzer entry for the saved store's values: `make fuzz` builds it with clang and runs it
// on a few stored saves (see tests/fuzz/StoreFuzz.h for one case).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/fuzz/StoreFuzz.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sw::fuzz::Setup(SW_SOURCE_DIR "/data");
  sw::Log::SetEcho(false);
  std::atexit(sw::fuzz::Cleanup);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::fuzz::RunStore(data, size);
  return 0;
}
