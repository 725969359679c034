// A bullet: either pushed once at launch and left to physics with its nose turned along its
// path, or (RigidbodyProjectile) driven along its nose at Speed. It goes after Lifetime whole
// seconds, or earlier when its damage component ends it.
#pragma once

#include "game/WeaponBase.h"

namespace sw {
class Rigidbody;
}

namespace sw::game {

class MoverBullet : public WeaponBase {
 public:
  int Lifetime = 0;     // [s] whole seconds; 0 goes at the end of the first frame
  float Speed = 80;     // driven: times the physics step gives [m/s]
  float SpeedMax = 80;  // Speed grows up to here
  float SpeedMult = 1;  // its square is added to Speed every physics step

  void Start() override;
  void FixedUpdate() override;
  static void Describe(TypeInfo<MoverBullet>& t);

 private:
  Ref<Rigidbody> body_;
};

}  // namespace sw::game
