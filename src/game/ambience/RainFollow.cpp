/*
 * Places the emitter above the main camera each frame.
 */
#include "game/ambience/RainFollow.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace sw::game {

void RainFollow::Start() {
  cam_ = Camera::main();
  camTrans = cam_ ? cam_->transform() : nullptr;
}

void RainFollow::Update() {
  // Start serves as the search here, repeated each frame until an enabled camera is found.
  if (!cam_ || !cam_->isActiveAndEnabled()) Start();
  if (!camTrans) return;
  transform()->SetPosition(camTrans->position() + vec::up * kHeight);
}

void RainFollow::Describe(TypeInfo<RainFollow>&) {}

}  // namespace sw::game
