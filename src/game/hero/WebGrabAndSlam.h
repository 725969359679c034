// A web shot: flies straight ahead by a fixed step every frame until it meets a kit enemy
// (tagged "Enemy"), which it takes off the field at once, and then stays where it stopped. It
// counts nothing itself: the enemy's own end is counted by the kit.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class WebGrabAndSlam : public Behaviour {
 public:
  float speed = 0.4f;  // [m] per frame, whatever the frame time

  bool stopped() const { return enemyFound; }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeInfo<WebGrabAndSlam>& t);

 private:
  bool enemyFound = false;
};

}  // namespace sw::game
