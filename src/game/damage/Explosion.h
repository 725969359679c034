// The push of a blast, without damage: when it starts, every rigid body whose collider lies
// within Radius is thrown outward (and a little up), and one of Sounds is played there.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw {
class Collider;
}

namespace sw::game {

class Explosion : public Behaviour {
 public:
  static constexpr float kUpwardsModifier = 3.0f;  // [m]

  int Force = 0;                            // [N] at the centre
  int Radius = 0;                           // [m]
  std::vector<AssetRef<AudioClip>> Sounds;  // one is played, chosen at random

  void Start() override;
  static void Describe(TypeInfo<Explosion>& t);

 private:
  std::vector<Collider*> hits_;
};

}  // namespace sw::game
