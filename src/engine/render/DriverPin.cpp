#include "engine/render/DriverPin.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace sw::gl {

void PinLoadedDriver() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The program itself has no name; the others are kept by one more reference that is
        // never given back, and are never unloaded.
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

}  // namespace sw::gl
