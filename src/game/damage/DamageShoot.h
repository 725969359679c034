// The damage side of every bullet, rocket and missile. It ends the projectile on its first
// contact that counts, when its fuse burns down or when its mover calls Active at the end of a
// flight: it leaves the impact (or splash) effect, hurts what it struck, and an explosive one
// hurts and pushes everything within its blast radius.
//
// Direct hits go to the hero's controller (5 health, whatever the projectile) or to a
// DamageControl; the blast goes to a DamageManager on aircraft colliders, to the DamageControl
// of a ship whose hull part was caught, and to the DamageControl of anything else. An
// explosive projectile does no direct damage except to the hero: its blast does the rest.
// Every projectile lives at most 5 s after its first frame. It never strikes its Owner: from its
// start, contacts with every collider of the Owner's hierarchy are ignored.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/damage/DamageBase.h"

namespace sw {
class AudioSource;
class Collider;
class Rigidbody;
struct Collision;
}  // namespace sw

namespace sw::game {

class DamageShoot : public DamageBase {
 public:
  static constexpr float kMaxLife = 5;          // [s] after the first frame
  static constexpr float kUpwardsModifier = 3;  // [m] the push lifts as if from this far below
  static constexpr float kHeroHitDamage = 5;    // hero health taken by any projectile

  bool Explosive = false;
  float ExplosionRadius = 20;     // [m]
  float ExplosionForce = 1000;    // [N] at the centre, none at the radius
  bool HitedActive = true;        // contacts end the projectile
  float TimeActive = 0;           // [s] fuse; 0: none
  bool RandomTimeActive = false;  // the fuse is cut to between half and all of it at start
  Ref<AudioSource> myaudio;
  AssetRef<AudioClip> hit;  // sound of a direct hit

  // Ends the projectile: its effect, the blast when explosive.
  void Active();
  // Ends it with its effect and no blast (the fuse, a hit on the hero).
  void ActiveE();
  // Ends it on water: the splash, the blast when explosive.
  void WaterActive();
  // Hurts and pushes what lies within ExplosionRadius. Full damage throughout, once per
  // collider caught (a target with two colliders in range is hurt twice).
  void ExplosionDamage();
  void NormalDamage(const Collision& collision);

  // Ended: the projectile goes at the end of this frame and takes no further part.
  bool spent() const { return spent_; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Describe(TypeInfo<DamageShoot>& t);

 private:
  void IgnoreOwner(GameObject& owner);
  void Spawn(const Ref<GameObject>& effect) const;
  void Finish();
  void Push(Rigidbody* body, const Vector3& centre) const;

  float timetemp = 0;  // [s] game time at start
  bool lifeSet_ = false;
  bool spent_ = false;
};

}  // namespace sw::game
