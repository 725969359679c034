#include "game/enemies/FaceCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace sw::game {

void FaceCamera::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam) return;
  // Parallel to the screen and turned as the camera is, so its +x reads left to right.
  transform()->SetRotation(cam->transform()->rotation());
}

}  // namespace sw::game
