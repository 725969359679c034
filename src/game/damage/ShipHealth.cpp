/*
 * Counts a ship's hit points down and then sinks it. SetDamage lowers HP until it reaches 0 and
 * calls GoDown, which shuts the ship down and sets sinking_. From then on Update lowers and rolls
 * the hull each frame until it is deep enough to be destroyed.
 */
#include "game/damage/ShipHealth.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/enemies/enemyHealthBar.h"

namespace sw::game {

void ShipHealth::Start() {
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->InitHealth(static_cast<float>(HP));
}

void ShipHealth::SetDamage(int damage) {
  // A sinking ship ignores further damage, so GoDown runs once and only one fire is created.
  if (sinking_) return;
  HP -= damage;
  if (auto* bar = GetComponent<enemyHealthBar>()) bar->RecvHealthVal(static_cast<float>(HP));
  if (HP <= 0) GoDown();
}

void ShipHealth::GoDown() {
  sinking_ = true;
  sinkFrom_ = transform()->position().y;
  for (const Ref<Behaviour>& b : stopOnSink)
    if (Behaviour* on = b.get()) on->SetEnabled(false);
  // Nothing hits a wreck, and the hull slides down through the water plane unhindered.
  for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) c->SetEnabled(false);
  // Update moves the hull through its transform from here on, so gravity and forces must no longer
  // act on the body.
  if (auto* rb = GetComponent<Rigidbody>()) rb->isKinematic = true;
  if (const GameObject* fire = Effect.get()) {
    const Transform* t = transform();
    // Parented to the ship, the fire goes down with it.
    world().Instantiate(*fire, t->position(), t->rotation(), transform());
  }
}

void ShipHealth::Update() {
  if (!sinking_) return;
  const float dt = Time::deltaTime();
  Transform* t = transform();
  t->SetPosition(t->position() - Vector3(0, sinkSpeed * dt, 0));
  t->Rotate(vec::forward, listRate * dt, Space::Self);
  // The depth is measured from where the sinking began: from a height of 2 with sinkDepth 10, the
  // ship goes once it is below -8.
  if (t->position().y < sinkFrom_ - sinkDepth) world().Destroy(gameObject());
}

void ShipHealth::Describe(TypeInfo<ShipHealth>& t) {
  t.Field("HP", &ShipHealth::HP)
      .Field("sinkSpeed", &ShipHealth::sinkSpeed)
      .Field("listRate", &ShipHealth::listRate)
      .Field("sinkDepth", &ShipHealth::sinkDepth)
      .Field("Effect", &ShipHealth::Effect)
      .Field("stopOnSink", &ShipHealth::stopOnSink)
      .Method("SetDamage", &ShipHealth::SetDamage);
}

}  // namespace sw::game
