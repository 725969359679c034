// The attack helicopter's weapons: a homing missile from `shootPos` every `shootInterval` and a
// volley from the two barrels every `shootBulletInterval`, at the object named "Player". It
// fires only while `shootable` is set; the helicopter's flight (HelicopterBehaviourF) writes
// that flag every frame. The barrel muzzle effects emit only in the frames that fire a volley.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw {
class ParticleSystem;
}  // namespace sw

namespace sw::game {

class ShootGuideMissile : public Behaviour {
 public:
  static constexpr float kAimHeight = 2;   // [m] above the target's origin
  static constexpr float kAimScatter = 3;  // [m] radius of a volley's random aim offset
  static constexpr size_t kBarrels = 2;    // barrels and muzzles used

  Ref<Transform> shootPos;                     // missile launch point (position and rotation)
  Ref<GameObject> missile;                     // template
  Ref<GameObject> bullet;                      // template, one per barrel per volley
  bool shootable = false;                      // firing permission, written by the flight
  std::vector<Ref<Transform>> shootBulletPos;  // barrels; entries 0 and 1 fire
  float shootInterval = 3;                     // [s] between missiles
  float shootBulletInterval = 0.3f;            // [s] between volleys
  std::vector<Ref<ParticleSystem>> muzzles;    // muzzle effects of barrels 0 and 1

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ShootGuideMissile>& t);

 private:
  void SetMuzzles(bool on);

  float lastShootTime = 0;        // [s] game time of the last missile
  float lastShootBulletTime = 0;  // [s] game time of the last volley
  Ref<Transform> targetTrans;
};

}  // namespace sw::game
