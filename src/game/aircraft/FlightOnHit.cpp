/*
 * Logs a touch with anything tagged "Terrain". The tag is fixed in the code: the Tag list, like
 * Damage and SoundOnHit, is described but not read here.
 */
#include "game/aircraft/FlightOnHit.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

namespace sw::game {

void FlightOnHit::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag("Terrain"))
    Log::Info("destroying!!!");
}

void FlightOnHit::Describe(TypeInfo<FlightOnHit>& t) {
  t.Field("Tag", &FlightOnHit::Tag)
      .Field("Damage", &FlightOnHit::Damage)
      .Field("SoundOnHit", &FlightOnHit::SoundOnHit);
}

}  // namespace sw::game
