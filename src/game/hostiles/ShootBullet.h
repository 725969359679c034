// A gunner: while the player (or the player's car) is within range it fires bursts of aimed,
// scattered bullets, one per shot at each target that is out: at the player, 2 m above its
// origin, and at the car. With the defaults a burst is five shots in one second, then a two
// second pause. The burst clock only runs while a target is in range, and it starts at the
// first second of play, so the first burst comes after a pause.
//
// The car is optional here: a gunner whose scene leaves `playercar` empty shoots at the player
// only, as it would with the car switched off.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace sw::game {

class ShootBullet : public Behaviour {
 public:
  static constexpr float kAimHeight = 2;  // [m] above the target's origin

  Ref<Transform> player;     // the scene object named "Player" unless set
  Ref<Transform> playercar;  // switched off while the player does not use it
  Ref<GameObject> bullet;    // template, one per target per shot
  float rndRange = 3;        // [m] radius of the aim scatter
  float shootInterval = 0.2f;
  float shootDuringTime = 1;      // [s] length of a burst
  float shootRestTime = 2;        // [s] pause between bursts
  float shootableDistance = 100;  // [m]

  bool resting() const { return restFlag; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ShootBullet>& t);

 private:
  bool InRange(const Transform* target) const;
  void ShootAt(const Transform& target);

  float lastRestTime = 0;   // [s] game time the current pause began
  float shootingTime = 0;   // [s] game time the current burst began
  float lastShootTime = 0;  // [s] game time of the last shot
  bool restFlag = false;
  Ref<Transform> myTransform;  // the muzzle
};

}  // namespace sw::game
