#include "game/ambience/RainFollow.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace sw::game {

void RainFollow::Start() {
  if (Camera* cam = Camera::main()) camTrans = cam->transform();
}

void RainFollow::Update() {
  if (!camTrans) return;
  transform()->SetPosition(camTrans->position() + vec::up * kHeight);
}

void RainFollow::Describe(TypeInfo<RainFollow>&) {}

}  // namespace sw::game
