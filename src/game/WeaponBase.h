// What every weapon knows: who fired it, what it is after, which tags it may hunt, and the
// spin a launcher gives its barrel. Below every folder of the game: the player's launchers and
// the hostiles' movers both derive from it. The projectile movers and the launchers derive from it;
// a launcher hands its owner (and, for guided missiles, its target) to what it spawns.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace sw::game {

class WeaponBase : public Behaviour {
 public:
  Ref<GameObject> Owner;                        // who fired; its colliders are not hit
  Ref<GameObject> Target;                       // a projectile's target
  std::vector<std::string> TargetTag{"Enemy"};  // what launchers lock on to and seekers hunt
  bool RigidbodyProjectile = false;             // projectiles take the owner's velocity
  Vector3 TorqueSpeedAxis{0, 0, 0};             // [deg/s] about each axis, given at every shot
  Ref<GameObject> TorqueObject;                 // a part that spins after each shot

  // The vehicle a weapon rides on, which owns what it fires: the nearest object at or above it
  // with a rigid body, else the root of its hierarchy. Scenes nest vehicles under mission
  // objects, so the root alone would be the mission, not the jet.
  static GameObject* Carrier(Transform& weapon);
  // `forward` knocked off line by a random amount up to `spread` on each axis, in hundredths
  // of a 0.2 swing.
  static Vector3 Scattered(const Vector3& forward, float spread, Random& rnd);

  // Whether a launcher's locked target is handed to this when it is fired: only the player's
  // homing missile takes one.
  virtual bool TakesLockedTarget() const { return false; }

  static void Describe(TypeInfo<WeaponBase>& t);
};

}  // namespace sw::game
