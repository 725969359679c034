// A scene gun on a trigger: two rounds per shot from bulletpos 0 and 1, scattered a little,
// carried along with the body of the vehicle it rides on and pushed out by forceShoot.
#pragma once

#include "game/aircraft/TriggerGun.h"

namespace sw::game {

class BulletCS : public TriggerGun {
 public:
  Ref<GameObject> bullet;
  float spread = 0;      // random scatter [1/100 of a 0.2 swing]
  float forceShoot = 0;  // push along the shot [N for one physics step]

  static void Describe(TypeInfo<BulletCS>& t);

 protected:
  void Spawn() override;
};

}  // namespace sw::game
