// Turns a turret about its own up axis toward the player's tank, or the player's car when that
// is out, while the tank is within 80 m. It never fires: a gunner beside it does that.
//
// The car is optional here: a turret whose scene leaves `carplayer` empty aims at the tank only,
// as it would with the car switched off.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw::game {

class RotateTurret : public Behaviour {
 public:
  static constexpr float kTurnRate = 20;  // slerp fraction per second

  Ref<Transform> player;     // the tank: the scene object named "Tank" unless set
  Ref<Transform> carplayer;  // the car; switched off while the player does not use it

  const Vector3& aim() const { return deltaPos; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<RotateTurret>& t);

 private:
  float shootableDistance = 80;  // [m] from the tank, also when aiming at the car
  Vector3 deltaPos{0, 0, 0};     // last horizontal aim, kept while neither target is out
};

}  // namespace sw::game
