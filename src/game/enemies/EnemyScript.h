// The ground soldier of the hero missions, an object named "PatrolBot": stands idle until the
// hero comes within range, walks at the hero over the navmesh, stops when close and fires
// bursts at the hero, flinches when hit and counts as one destroyed objective when it dies.
// The hero's kick and instant-kill volumes call ApplyDamage; the level controller hears of the
// death through OnLevelCheck. Distances are compared squared, as the scenes give them.
//
// The soldier carries a navigation agent, an audio source (its death sound), a model (`enemy`)
// whose Animation has "idle_2", "walk", "super_shot", "get_damage" and "die_knees", a child
// "enemyhealth" whose first two children are its overhead bar sprites, a child "Turret" with
// the muzzle "bulletPos", colliders, a rigid body and a minimap marker.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw {
class Animation;
class AudioSource;
class NavMeshAgent;
}  // namespace sw

namespace sw::game {

class EnemyScript : public Behaviour {
 public:
  static constexpr float kAgentSpeed = 3;    // [m/s]
  static constexpr float kTurnRate = 20;     // factor per second of the turn toward the hero
  static constexpr float kAimHeight = 2;     // [m] above the hero's feet
  static constexpr float kCorpseDelay = 4;   // [s] from the death to the body going inert
  static constexpr float kFullHealth = 100;  // bar sprites are full at this health
  static constexpr int kRoundsReady = 3;     // rounds made at start, so bursts allocate nothing

  float health = 100;
  Ref<GameObject> enemy;                            // the model whose Animation plays the states
  std::vector<Ref<Transform>> enemyhealtsprite{2};  // the two overhead bar sprites, found at start
  Ref<AudioSource> myaudio;                         // death sound
  bool isdead = false;
  std::vector<Ref<Transform>> players;  // slot 0 becomes the spawned hero at start
  Ref<GameObject> bullet;               // projectile template
  float rndRange = 3;                   // [m] scatter radius added to the aim direction
  float shootInterval = 0.5f;           // [s] between shots within a burst
  float shootDuringTime = 1;            // [s] length of a burst
  float shootRestTime = 2;              // [s] rest between bursts
  float shootableDistance = 80;         // squared metres: closer than this, stand and shoot
  Ref<Transform> BulletPos;             // the muzzle
  Ref<NavMeshAgent> nav;
  float maxRange = 0;  // squared metres: closer than this, the hero is noticed
  bool isInRange = false;
  // Shared by every soldier: each one's frame overwrites it, each one's start clears it.
  static bool attack;

  void ApplyDamage(int damage);

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<EnemyScript>& t);

 private:
  void OnDeath();
  Routine DestroyGameObjectWait();
  void BurstTimer();
  void Shoot();
  void Play(const char* state);

  Ref<Transform> currentPlayer;
  float lastRestTime = 0;   // [s] game time the last rest began
  float shootingTime = 0;   // [s] game time the last burst began
  float lastShootTime = 0;  // [s] game time of the last shot
  bool restFlag = false;
  Ref<Animation> MyAnim;
  Vector3 playerPos{0, 0, 0};  // hero minus own position, this frame
};

}  // namespace sw::game
