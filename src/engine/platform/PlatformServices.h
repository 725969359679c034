// The application services of the platform this build runs on: the desktop's (links through
// xdg-open) or the browser's (links in a new tab).
#pragma once

#include <memory>

#include "engine/base/Application.h"

namespace sw {

std::unique_ptr<ApplicationServices> MakePlatformServices();

}  // namespace sw
