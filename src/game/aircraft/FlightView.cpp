/*
 * Describes the camera settings by name, the private indexCamera among them; there is no start or
 * per-frame work.
 */
#include "game/aircraft/FlightView.h"

namespace sw::game {

void FlightView::Describe(TypeInfo<FlightView>& t) {
  t.Field("Target", &FlightView::Target)
      .Field("chtarget", &FlightView::chtarget)
      .Field("Cameras", &FlightView::Cameras)
      .Field("indexCamera", &FlightView::indexCamera)
      .Field("Offset", &FlightView::Offset)
      .Field("chcameraflag", &FlightView::chcameraflag);
}

}  // namespace sw::game
