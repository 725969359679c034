// Registers the navigation components with the type registry. Idempotent.
#pragma once

namespace sw {

void RegisterNavTypes();

}  // namespace sw
