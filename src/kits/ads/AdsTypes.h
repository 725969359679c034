// Registers the ad overlay component (and the interface types it is built from).
#pragma once

namespace sw::kits {
void RegisterAdsTypes();
}  // namespace sw::kits
