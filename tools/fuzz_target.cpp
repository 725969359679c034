// libFuzzer entry for one of the fuzz targets, built once for each by `make fuzz` (clang): the
// scene loader (fuzz_scene, on the real scenes), the recording reader (fuzz_input, `sim --input`
// and `play --replay`, on the test timelines), the saved store's values (fuzz_store, on a few
// stored saves). SW_FUZZ_CASE names the case it runs; tests/fuzz/*Fuzz.h say what one does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/fuzz/InputFuzz.h"
#include "../tests/fuzz/SceneFuzz.h"
#include "../tests/fuzz/StoreFuzz.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sw::fuzz::Setup(SW_SOURCE_DIR "/data");
  sw::Log::SetEcho(false);
  std::atexit(sw::fuzz::Cleanup);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sw::fuzz::SW_FUZZ_CASE(data, size);
  return 0;
}
