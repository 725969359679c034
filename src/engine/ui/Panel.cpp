/*
 * Lists fitSafeArea as the one field of Panel's type description.
 */
#include "engine/ui/Panel.h"

namespace sw {

void Panel::Describe(TypeInfo<Panel>& t) {
  t.Field("fitSafeArea", &Panel::fitSafeArea).Single();
}

}  // namespace sw
