// The hit points of a vehicle that can be shot down: enemy jets, helicopters, drones and the
// jets parked on the carrier. Blasts reach it through ApplyDamage, the rounds that strike it
// through its DamageControl's "SetDamage"; every hit shows the hit effect (paticle entry 4) and
// plays one of the hit sounds, and feeds the floating health bar when the vehicle has one. At 0 the
// vehicle is replaced by its wreck, which flies on with the vehicle's velocity - or, killed by
// water or terrain, by a splash or dust and no wreck. A vehicle shot down here is not a mission
// objective.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw::game {

class DamageManager : public Behaviour {
 public:
  static constexpr int kSplash = 0, kDust = 1, kHit = 4;  // entries of paticle
  static constexpr int kEffects = 5;                      // paticle needs at least this many
  static constexpr float kHitEffectLife = 2;              // [s]
  static constexpr float kJetWreckLift = 2;               // [m] the jet's wreck starts above it

  std::vector<AssetRef<AudioClip>> HitSound;  // one at random per hit
  Ref<GameObject> Effect;                     // the wreck; none: the vehicle just goes
  int HP = 100;
  std::vector<Ref<GameObject>> paticle;  // 0 splash, 1 dust, 4 hit effect

  void ApplyDamage(int damage, GameObject* killer);
  // A round's hit handed on by the vehicle's DamageControl. There is no killer: a round is
  // neither water nor terrain, so the vehicle leaves its wreck as under a blast.
  void SetDamage(int damage) { ApplyDamage(damage, nullptr); }
  void Dead();

  void Start() override;
  static void Describe(TypeInfo<DamageManager>& t);

 private:
  void SpawnEffect(int entry, float life) const;
  bool dead_ = false;  // the wreck is out; later hits in the same frame only show
};

}  // namespace sw::game
