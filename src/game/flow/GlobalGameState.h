// Has the touch controls drawn in the GUI pass of a scene, and says at start which of its
// references the scene forgot to set.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Camera;
}
namespace sw::kits {
class TouchController;
}

namespace sw::game {

class GlobalGameState : public Behaviour {
 public:
  Ref<Camera> cam;
  Ref<kits::TouchController> ctrl;

  void Start() override;
  void OnGUI() override;
  static void Describe(TypeInfo<GlobalGameState>& t);
};

}  // namespace sw::game
