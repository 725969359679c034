// Hands the damage a target takes on as the message "SetDamage", which the target's own hit
// points answer: a gunner's EnemyScript, a ship's ManageHealth, an aircraft's
// DamageManager (blasts reach that one by the collider's name, the rounds that strike it
// through here). A gunner keeps turning about the vertical toward the player's tank while its
// EnemyScript lives. Each bullet that strikes it deals a flat 10 on top, except on an aircraft,
// which takes only what each round carries.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class EnemyScript;

class DamageControl : public Behaviour {
 public:
  static constexpr float kTurnRate = 20;    // factor per second of the turn toward Tank
  static constexpr int kBulletDamage = 10;  // from each "bullet" striking a non-aircraft

  Ref<GameObject> Tank;  // what a gunner turns toward
  float damage = 0;      // set by scenes, read by nothing
  Ref<EnemyScript> sd;   // the EnemyScript of this object, found at start

  void ApplyDamage(int amount);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeInfo<DamageControl>& t);

 private:
  void Struck(const GameObject& other, const char* line);
};

}  // namespace sw::game
