/*
 * Enters the touch controller in the type registry by name, as a Behaviour.
 */
#include "kits/touch/TouchTypes.h"

#include "kits/touch/TouchController.h"

namespace sw::kits {

void RegisterTouchTypes() {
  TypeRegistry::Get().Register<TouchController, Behaviour>("TouchController");
}

}  // namespace sw::kits
