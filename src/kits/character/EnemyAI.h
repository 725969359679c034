// The character kit's melee enemy (tagged "Enemy", with a capsule collider and a minimap marker):
// senses the hero within a radius through its "AI_Sensor" trigger and notices him there when he
// is in sight (ahead of it with nothing solid between) or close behind, or when he strikes it;
// it chases him over the navmesh
// and punches it when in reach, with a wind-up and a cooldown. A state loop runs a few times a
// second; each pass starts with the target selection, which handles death: the level is told
// of a destroyed objective and the enemy goes 3 s later. An enemy taken off the field alive (a
// power that removes it outright) is its end too, and is reported the same way once, so the
// mission can still be won. Blows show through a HitFeedback on the same object when there is
// one; a dead enemy stops steering and lies where it fell.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sw {
class Animation;
class NavMeshAgent;
}  // namespace sw

namespace sw::kits {

enum class EnemyState { Idle, Chase, Attack, Dead };

class EnemyAI : public Behaviour {
 public:
  static constexpr float kDestroyDelay = 3;  // [s] from the death to the object's removal

  float currentHealth = 100;
  float maxHealth = 100;
  float sensorRadius = 11;      // [m] the hero is noticed this close
  float viewAngle = 150;        // [deg] the cone ahead in which a hero that close is seen
  float hearRadius = 3;         // [m] this close he is noticed from any side, seen or not
  float loseRadius = 22;        // [m] a chased hero farther than this is let go
  float attackRange = 1.6f;     // [m] centre to centre, across the ground
  float attackDamage = 6;       // health taken from the hero per hit
  float attackCooldown = 1.5f;  // [s] between swings
  float attackWindup = 0.3f;    // [s] from the start of a swing to its hit
  float chaseSpeed = 3.2f;      // [m/s]
  float thinkInterval = 0.2f;   // [s] one pass of the state loop
  Ref<Transform> target;        // the hero being chased
  EnemyState state = EnemyState::Idle;
  std::string attackState = "Punch", moveState = "Run", idleState = "Idle", hitState = "GetHit",
              deathState = "die_knees";

  bool dead() const { return currentHealth <= 0; }
  int deathPasses() const { return deathPasses_; }

  // One target-selection pass of the state loop (the death check comes first).
  void SelectTarget();
  // Health lost to the hero's melee; the attacker becomes the target.
  void TakeHit(float damage, GameObject* attacker);
  void ApplyDamage(float damage) { TakeHit(damage, nullptr); }
  // From the AI_Sensor trigger.
  void Sensed(Collider& other, bool inside);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  static void Describe(TypeInfo<EnemyAI>& t);

 private:
  void Act();
  void EnterDeath();
  void Swing();
  void LandHit();
  float FlatDistance(const Transform& t) const;
  bool Notices(const Transform& hero) const;
  void PlayState(const std::string& name, float fade);

  NavMeshAgent* agent_ = nullptr;
  Animation* anim_ = nullptr;
  Vector3 lastBlowFrom_{0, 0, 1};
  Ref<Transform> sensed_;
  float thinkLeft_ = 0, cooldownLeft_ = 0, hitLeft_ = 0;  // [s]
  bool hitPending_ = false;
  bool deathShown_ = false;
  int deathPasses_ = 0;
  bool reported_ = false;  // the level has heard of this enemy's end
};

}  // namespace sw::kits

namespace sw {
template <>
inline const std::vector<EnumName>* EnumNamesOf<kits::EnemyState>() {
  static const std::vector<EnumName> names{{"Idle", 0}, {"Chase", 1}, {"Attack", 2}, {"Dead", 3}};
  return &names;
}
}  // namespace sw
