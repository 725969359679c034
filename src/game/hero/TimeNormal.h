// Ends a speed run: leaves the stop effect where the hero is and puts game time back to
// normal speed.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class TimeNormal : public Behaviour {
 public:
  Ref<GameObject> speedsterStop;  // effect template left at the stop

  GameObject* lastStop() const { return tempRef.get(); }

  void TimeScaleNormal();
  static void Describe(TypeInfo<TimeNormal>& t);

 private:
  Ref<GameObject> tempRef;
};

}  // namespace sw::game
