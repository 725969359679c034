// The chase camera of the air missions, on the object tagged "Jet": every physics step it closes
// on a point behind and above its target (the farther it lags, the faster; a gap of 1 / step
// metres or more is closed at once) and looks a little ahead of it. After the jet is lost its
// Target is the wreck; when the wreck goes, the camera stays where it is.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class CameraSmoothFollow : public Behaviour {
 public:
  Ref<GameObject> Target;
  // x: look-ahead along the target's forward [m]; y: height as a share of z; z: trailing [m].
  Vector3 Offset{0, 0, 0};

  void Awake() override;
  void FixedUpdate() override;
  static void Describe(TypeInfo<CameraSmoothFollow>& t);

 private:
  Ref<Transform> myTransform;
};

}  // namespace sw::game
