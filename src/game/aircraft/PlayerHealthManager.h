// The jet's health: each hit lowers GameManager.playerhealthamount, the health bar shows it on
// its own scale, and the first hit that leaves it at or below 0 fails the mission (once per jet).
// Every jet starts whole: a jet lost in one mission must not make the next unwinnable. A hit
// costs a few percent (more or less with the difficulty), so sustained fire downs a jet that
// hangs about and one that flies well comes through. Sits on the jet next to PlayerControl,
// which decides what counts as a hit.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Image;
}

namespace sw::game {

class PlayerHealthManager : public Behaviour {
 public:
  static constexpr float kFullHealth = 100;  // a whole jet
  // An enemy round, a mini-rocket, a building, at Normal difficulty.
  static constexpr float kHitDamage = 2.5f;
  static constexpr float kBulletDamage = kHitDamage * 0.06f;  // the light hit
  static constexpr float kMissileDamage = kHitDamage * 8;     // a homing missile that strikes

  Ref<Image> PlayerHealth;  // the health bar; its fill shows the share of a whole jet [0, 1]

  void OnDamage();
  void OnDamageBullet();
  void OnDamageMissile();
  bool dead() const { return isdead; }

  void Awake() override;
  void Start() override;
  static void Describe(TypeInfo<PlayerHealthManager>& t);

 private:
  void Lower(float amount);
  void ShowHealth();

  Ref<GameObject> carFire;  // a car's fire object, hidden at start
  bool isdead = false;      // the loss has been reported
};

}  // namespace sw::game
