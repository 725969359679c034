/*
 * Picks the browser's or the desktop's application services at compile time, through one shared
 * function.
 */
#include "engine/platform/PlatformServices.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPlatform.h"
#endif

namespace sw {

std::unique_ptr<ApplicationServices> MakePlatformServices() {
#ifdef __EMSCRIPTEN__
  return web::MakeBrowserServices();
#else
  return MakeDesktopServices();
#endif
}

}  // namespace sw
