// Keeps its object turned as the main camera is: an overhead bar reads from any side, left to
// right, its -z side toward the viewer.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class FaceCamera : public Behaviour {
 public:
  void LateUpdate() override;
  static void Describe(TypeInfo<FaceCamera>&) {}
};

}  // namespace sw::game
