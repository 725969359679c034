// Pins its object to a target and spins it slowly about its own up axis (a marker or a sensor
// riding on the player).
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class FollowTargetPatrol : public Behaviour {
 public:
  Ref<Transform> player;  // the scene object named "Player" when the scene leaves it empty
  float rotateSpeed = 1;  // [deg/s]

  void OnEnable() override;
  void Update() override;
  static void Describe(TypeInfo<FollowTargetPatrol>& t);

 private:
  bool enabledOnce_ = false;
};

}  // namespace sw::game
