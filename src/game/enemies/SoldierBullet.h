// The soldier's round: flies straight from the muzzle, hurts the hero it reaches and goes; it
// goes too on anything else it strikes, or when its time is up. It leaves its muzzle flash
// (its child "Flash") behind where it was fired, for a moment, so a player sees who shoots.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class SoldierBullet : public Behaviour {
 public:
  float speed = 45;         // [m/s]
  float damage = 5;         // hero health taken on a hit
  float lifeTime = 2;       // [s]
  float flashTime = 0.06f;  // [s] the muzzle flash stays

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<SoldierBullet>& t);

 private:
  float age_ = 0;  // [s]
  bool spent_ = false;
};

}  // namespace sw::game
