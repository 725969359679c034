// On a jet's collider: notes in the debug log when the jet touches the terrain. The damage
// itself comes from the damage components; the fields are settings for the scene.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw::game {

class FlightOnHit : public Behaviour {
 public:
  std::vector<std::string> Tag{"Terrain"};
  int Damage = 100;
  std::vector<AssetRef<AudioClip>> SoundOnHit;

  void OnCollisionEnter(const Collision& collision) override;
  static void Describe(TypeInfo<FlightOnHit>& t);
};

}  // namespace sw::game
