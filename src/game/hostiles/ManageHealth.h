// Hit points of a patrolling gun vehicle (a patrol boat, a patrol car). Known projectiles that
// strike it take their share; at 0 it dies: fires burn at its explosion points and ride along,
// it stops patrolling and shooting, and it sinks, tilting, until it is gone below y = -10.
//
// Hits arrive two ways: by contact with a "Bullet"-tagged round, told apart by name, and as the
// "SetDamage" message that DamageControl passes on for the jet's bullets and blasts. Each hit at
// or below 0 hit points plays the death again (fresh fires); the sinking goes on regardless.
//
// What the vehicle trails only while it drives (a boat's wake) is listed in `wake`: those
// emitters stop at its death and what they have already put out fades away.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw {
class ParticleSystem;
}

namespace sw::game {

class ManageHealth : public Behaviour {
 public:
  static constexpr float kMiniRocketDamage = 25;  // a "bullet_minirocket" hit
  static constexpr float kNormalDamage = 10;      // a "bullet_normal" hit
  static constexpr float kSinkSpeed = 1.5f;       // [m/s]
  static constexpr float kTiltRate = 5;           // [deg/s]
  static constexpr float kGoneBelow = -10;        // [m] world y
  static constexpr float kFireTime = 3;           // [s] each explosion effect lasts

  float health = 100;
  int enemykind = 0;  // kind of vehicle, for the scene's own use
  Ref<GameObject> explosionEffect;
  std::vector<Ref<Transform>> explosionPos;
  std::vector<Ref<ParticleSystem>> wake;  // stop emitting when the vehicle dies

  bool dead() const { return deadFlag; }

  void Dead();
  void SetDamage(int damage);

  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  static void Describe(TypeInfo<ManageHealth>& t);

 private:
  void CheckDeath();

  bool deadFlag = false;
};

}  // namespace sw::game
