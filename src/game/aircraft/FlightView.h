// Camera settings of a flight scene: which object to watch, the cameras to switch between and
// the viewing offset. Only the scene reads them.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace sw::game {

class FlightView : public Behaviour {
 public:
  Ref<GameObject> Target;
  bool chtarget = false;
  std::vector<Ref<GameObject>> Cameras;
  Vector3 Offset{10, 0.5f, 10};  // [m]
  bool chcameraflag = false;

  static void Describe(TypeInfo<FlightView>& t);

 private:
  int indexCamera = 0;
};

}  // namespace sw::game
