/*
 * Registers the interface types first, then the ad overlay as a Behaviour.
 */
#include "kits/ads/AdsTypes.h"

#include "engine/core/Component.h"
#include "engine/ui/UITypes.h"
#include "kits/ads/AdOverlay.h"

namespace sw::kits {

void RegisterAdsTypes() {
  RegisterUITypes();
  TypeRegistry::Get().Register<AdOverlay, Behaviour>("AdOverlay");
}

}  // namespace sw::kits
