// The flight shared by the three missile movers: a life that ends in a detonation half a second
// before the object is due to go, propulsion rebuilt every physics step with random jitter,
// and for the guided ones, turning toward the target, dropping it when it leaves the forward
// cone, and searching for a new one by tag. MoverGuideMissile, MoverMYMissile and MoverMissile
// only pick which parts they use.
//
// Speed is not in metres per second: the velocity is forward * Speed * physics step, so with
// the 0.02 s step a Speed of 80 flies at 1.6 m/s. Templates set their own figures.
#pragma once

#include "game/WeaponBase.h"

namespace sw {
class Rigidbody;
}

namespace sw::game {

class DamageShoot;

class MissileMover : public WeaponBase {
 public:
  float Damping = 3;                 // turn fraction per second while homing [1/s]
  float Speed = 80;                  // propulsion, times the physics step gives [m/s]
  float SpeedMax = 80;               // the accelerating movers stop here
  float SpeedMult = 1;               // Speed gained per second of physics steps
  Vector3 Noise{20, 20, 20};         // [m/s] half-width of the jitter along each axis
  float TargetLockDirection = 0.5f;  // cone: least dot of forward and the way to the target
  int DistanceLock = 70;             // [m] search radius
  int DurationLock = 40;             // frames after the start before the first search
  bool Seeker = false;               // searches for targets by TargetTag
  float LifeTime = 5;                // [s] from the start to the object's removal

  bool isLocked() const { return locked; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  enum class Guidance {
    None,    // flies straight, never turns
    Enemy,   // aims 2 m above the target along world up; the cone looks at that point
    Player,  // aims 2 m along the target's own up; the cone looks at the target itself
  };
  explicit MissileMover(Guidance g) : guidance_(g) {}

  template <class T>
  static void DescribeMissile(TypeInfo<T>& t) {
    t.Field("Damping", &T::Damping)
        .Field("Speed", &T::Speed)
        .Field("SpeedMax", &T::SpeedMax)
        .Field("SpeedMult", &T::SpeedMult)
        .Field("Noise", &T::Noise)
        .Field("TargetLockDirection", &T::TargetLockDirection)
        .Field("DistanceLock", &T::DistanceLock)
        .Field("DurationLock", &T::DurationLock)
        .Field("Seeker", &T::Seeker)
        .Field("LifeTime", &T::LifeTime);
  }

 private:
  void Home(float dt);
  void Seek();

  bool locked = false;  // the present target came from a search
  int timetorock = 0;   // frames counted toward DurationLock
  float timeCount = 0;  // [s] game time at the start

  Guidance guidance_;
  Ref<Rigidbody> body_;
  Ref<DamageShoot> damage_;
};

}  // namespace sw::game
