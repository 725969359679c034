/*
 * Gives scene events a named OnDead to bind to; its body is empty.
 */
#include "game/aircraft/FlightOnDead.h"

namespace sw::game {

void FlightOnDead::OnDead(GameObject*) {}

void FlightOnDead::Describe(TypeInfo<FlightOnDead>& t) {
  t.Method("OnDead", &FlightOnDead::OnDead);
}

}  // namespace sw::game
