// The flight power's beam: it leaves the hero's hand, lives half a second and closes on the
// point the last beam tap hit (SpawnPrefabs::hitPoint) by a fixed step every frame.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class RedLine : public Behaviour {
 public:
  static constexpr float kLife = 0.5f;  // [s]

  int speed = 2;  // [m] per frame, whatever the frame time

  void OnEnable() override;
  void Update() override;
  static void Describe(TypeInfo<RedLine>& t);
};

}  // namespace sw::game
