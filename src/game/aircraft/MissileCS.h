// The trigger gun's missile rack: each shot puts a missile at bulletpos 0 and 1, turned as the
// rack is; the missile's own mover does the rest.
#pragma once

#include "game/aircraft/TriggerGun.h"

namespace sw::game {

class MissileCS : public TriggerGun {
 public:
  Ref<GameObject> missileObj;

  static void Describe(TypeInfo<MissileCS>& t);

 protected:
  void Spawn() override;
};

}  // namespace sw::game
