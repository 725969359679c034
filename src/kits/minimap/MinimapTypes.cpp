/*
 * Enters the map widget and its marker in the type registry, each by name with its base class,
 * after the UI types.
 */
#include "kits/minimap/MinimapTypes.h"

#include "engine/core/Component.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/Widget.h"
#include "kits/minimap/Minimap.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::kits {

void RegisterMinimapTypes() {
  RegisterUITypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Minimap, Widget>("Minimap");
  r.Register<MinimapMarker, Behaviour>("MinimapMarker");
}

}  // namespace sw::kits
