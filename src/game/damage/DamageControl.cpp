#include "game/damage/DamageControl.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/damage/DamageManager.h"
#include "game/enemies/EnemyScript.h"

namespace sw::game {

void DamageControl::Start() {
  sd = GetComponent<EnemyScript>();
}

void DamageControl::Update() {
  const EnemyScript* script = sd.get();
  const GameObject* tank = Tank.get();
  if (!script || script->isdead || !tank) return;
  Vector3 d = tank->transform()->position() - transform()->position();
  d.y = 0;
  if (SqrMagnitude(d) < 1e-8f) return;  // right above or below: no heading to take
  const Quaternion look = LookRotation(d, transform()->up());
  transform()->SetRotation(Slerp(transform()->rotation(), look, Time::deltaTime() * kTurnRate));
}

void DamageControl::ApplyDamage(int amount) {
  gameObject()->SendMessage("SetDamage", amount, true);
}

void DamageControl::Struck(const GameObject& other, const char* line) {
  Log::Info(line);
  if (!other.CompareTag("bullet")) return;
  // An aircraft takes what each round carries, handed on by the round itself: the flat ten on
  // top would count every hit twice and make the gun outshoot the missiles.
  if (GetComponent<DamageManager>()) return;
  gameObject()->SendMessage("SetDamage", kBulletDamage, true);
  Log::Info(other.name() + " hit me :(");
}

void DamageControl::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject) Struck(*collision.gameObject, " hit me DamageControl;");
}

void DamageControl::OnTriggerEnter(Collider& other) {
  Struck(*other.gameObject(), " hit me DamageControl");
}

void DamageControl::Describe(TypeInfo<DamageControl>& t) {
  t.Field("Tank", &DamageControl::Tank)
      .Field("damage", &DamageControl::damage)
      .Field("sd", &DamageControl::sd);
}

}  // namespace sw::game
