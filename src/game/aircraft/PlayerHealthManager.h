// The jet's health: each hit lowers GameManager.playerhealthamount, the health bar shows it, and
// the first hit that leaves it at or below 0 fails the mission (once per jet). The value is
// not restored between missions, so a mission can start with the jet already spent. Sits on
// the jet next to PlayerControl, which decides what counts as a hit.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Image;
}

namespace sw::game {

class PlayerHealthManager : public Behaviour {
 public:
  static constexpr float kHitDamage = 0.01f;       // an enemy bullet, a mini-rocket, a building
  static constexpr float kBulletDamage = 0.0006f;  // the light hit

  Ref<Image> PlayerHealth;  // the health bar; its fill shows the health [0, 1]

  void OnDamage();
  void OnDamageBullet();
  bool dead() const { return isdead; }

  void Start() override;
  static void Describe(TypeInfo<PlayerHealthManager>& t);

 private:
  void Lower(float amount);

  Ref<GameObject> carFire;  // a car's fire object, hidden at start
  bool isdead = false;      // the loss has been reported
};

}  // namespace sw::game
