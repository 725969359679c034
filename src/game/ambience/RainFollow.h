// Keeps a rain emitter 50 m above the main camera wherever it goes. It uses no time, so the
// rain keeps up with a camera moved while the game is paused. When the camera it follows is
// switched off (a mission that flies its own camera), it follows the main camera again.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Camera;
}

namespace sw::game {

class RainFollow : public Behaviour {
 public:
  static constexpr float kHeight = 50;  // [m] above the camera

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<RainFollow>& t);

 private:
  Ref<Transform> camTrans;  // the main camera's, found at start
  Ref<Camera> cam_;
};

}  // namespace sw::game
