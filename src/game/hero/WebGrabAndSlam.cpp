#include "game/hero/WebGrabAndSlam.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace sw::game {

void WebGrabAndSlam::Update() {
  if (enemyFound) return;
  Transform* t = transform();
  t->SetLocalPosition(t->localPosition() + t->forward() * speed);
}

void WebGrabAndSlam::OnTriggerEnter(Collider& other) {
  // One enemy per web: once it has stopped, it catches nobody else.
  if (enemyFound || !other.CompareTag("Enemy")) return;
  enemyFound = true;
  world().Destroy(other.gameObject());
}

void WebGrabAndSlam::Describe(TypeInfo<WebGrabAndSlam>& t) {
  t.Field("speed", &WebGrabAndSlam::speed).Field("enemyFound", &WebGrabAndSlam::enemyFound);
}

}  // namespace sw::game
