/*
 * Books the object's removal at start, then steps it each frame: speed 0.5 covers 30 m in 60
 * frames.
 */
#include "game/aircraft/MoveForward.h"

#include "engine/core/World.h"

namespace sw::game {

void MoveForward::Start() {
  world().Destroy(gameObject(), kLifeTime);
}

void MoveForward::Update() {
  Transform* t = transform();
  t->SetLocalPosition(t->localPosition() + t->forward() * speed);
}

void MoveForward::Describe(TypeInfo<MoveForward>& t) {
  t.Field("speed", &MoveForward::speed);
}

}  // namespace sw::game
