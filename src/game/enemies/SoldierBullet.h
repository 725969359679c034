// The soldier's round: flies straight from the muzzle, hurts the hero it reaches and goes; it
// goes too on anything else it strikes, or when its time is up. Its muzzle flash (its child
// "Flash") stays where it was fired for a moment, and its sound plays as it appears, so a
// player sees and hears who shoots.
//
// Spent rounds (and a flash that is over) have their renderers and light switched off, and spent
// rounds are fired again, so a fight allocates nothing once each soldier's first rounds exist.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw {
class Light;
class MeshRenderer;
}  // namespace sw

namespace sw::game {

class SoldierBullet : public Behaviour {
 public:
  float speed = 45;         // [m/s]
  float damage = 5;         // hero health taken on a hit
  float lifeTime = 2;       // [s]
  float flashTime = 0.06f;  // [s] the muzzle flash stays

  // A round of the template at the muzzle, looking along rotation: a spent clone of the same
  // template woken again, or a new clone. Templates that are not rounds are simply cloned.
  static GameObject* Fire(World& world, const GameObject& bulletTemplate, const Vector3& position,
                          const Quaternion& rotation);

  // Makes count spent rounds of the template ready, so the first bursts allocate nothing.
  static void Reserve(World& world, const GameObject& bulletTemplate, int count);

  void Update() override;
  static void Describe(TypeInfo<SoldierBullet>& t);

 private:
  void Rearm();  // fired: flash at the muzzle, sound
  void Spend();
  void FindParts();
  void ShowFlash(bool on);

  Ref<GameObject> template_;  // what it was cloned from
  float age_ = 0;             // [s]
  bool spent_ = false;
  bool flashShown_ = false;
  bool found_ = false;
  Ref<Transform> flash_;
  Ref<MeshRenderer> body_;
  Ref<MeshRenderer> flashBody_;
  Ref<Light> flashLight_;
  Vector3 firedAt_{0, 0, 0};
};

}  // namespace sw::game
