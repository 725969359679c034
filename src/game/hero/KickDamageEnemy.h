// The hero's kick volume: every entry of a soldier ("PatrolBot") takes 20 of its hit points,
// so five kicks fell a soldier of 100.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class KickDamageEnemy : public Behaviour {
 public:
  static constexpr int kDamage = 20;

  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeInfo<KickDamageEnemy>&) {}
};

}  // namespace sw::game
