/*
 * Three inputs lead to the same kill: Update turns a tap into a ray through the main camera, while
 * the trigger and collision callbacks ask IsProjectile about the other object. All of them end in
 * Hit, where destroyed_ lets only the first one through. The latch is needed because the object
 * can still be touched or tapped during destroyDelay.
 */
#include "game/flow/ObjectiveTarget.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UISystem.h"
#include "game/Projectiles.h"
#include "game/flow/LevelManager.h"
#include "kits/character/HitFeedback.h"

namespace sw::game {

void ObjectiveTarget::Hit() {
  if (destroyed_) return;
  // Set before the calls below, so a call that came back into Hit from one of them would return at
  // once.
  destroyed_ = true;
  if (auto* fb = GetComponent<kits::HitFeedback>()) fb->KilledFromFront();
  LevelManager::ObjectiveDestroyed(*gameObject(), destroyDelay);
}

void ObjectiveTarget::Update() {
  // A tap on the target while the game runs; taps on the interface stay with the interface.
  if (destroyed_ || Time::timeScale() == 0 || !Input::GetMouseButtonDown(0)) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  const Vector2 pointer = Input::mousePosition();
  // Asked before the ray is cast; otherwise pressing a button drawn over the target would destroy
  // it as well.
  if (auto* ui = world().FindSubsystem<UISystem>(); ui && ui->HitTest(pointer)) return;
  const Ray ray = cam->ScreenPointToRay(pointer);
  RaycastHit hit;
  // The ray ends 200 units from its origin: a target farther away can't be tapped.
  if (!Physics::Raycast(ray.origin, ray.direction, hit, 200.0f)) return;
  if (hit.transform && hit.transform->IsChildOf(transform())) Hit();
}

void ObjectiveTarget::OnTriggerEnter(Collider& other) {
  if (IsProjectile(*other.gameObject())) Hit();
}

void ObjectiveTarget::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && IsProjectile(*collision.gameObject)) Hit();
}

void ObjectiveTarget::Describe(TypeInfo<ObjectiveTarget>& t) {
  t.Field("destroyDelay", &ObjectiveTarget::destroyDelay).Method("Hit", &ObjectiveTarget::Hit);
}

}  // namespace sw::game
