// What BulletCS and MissileCS share: a trigger the scene holds down, a shot interval, a counted
// magazine with its empty click and reload, and two muzzles (bulletpos 0 and 1). While the
// trigger is held the gun tries a shot every physics step; the kind of gun says what a shot
// spawns.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw::game {

class TriggerGun : public Behaviour {
 public:
  AssetRef<AudioClip> shotSound;
  AssetRef<AudioClip> emptySound;
  AssetRef<AudioClip> reloadSound;
  float shotInterval = 0.175f;  // [s]
  bool unlimitedAmmo = false;
  int bulletCapacity = 40;
  int bulletCount = 40;
  std::vector<Ref<Transform>> bulletpos;  // entries 0 and 1 fire

  // No effect when fire is the present state; a trigger newly held fires at once.
  void SetTriggerState(bool fire);
  void Reload();

  void FixedUpdate() override;

 protected:
  template <class T>
  static void DescribeTrigger(TypeInfo<T>& t) {
    t.Method("SetTriggerState", &T::SetTriggerState).Method("Reload", &T::Reload);
  }
  virtual void Spawn() = 0;

 private:
  void TryShot();
  void PlayOnce(const AssetRef<AudioClip>& clip);

  bool isFireing = false;
  float lastShotTime = 0;  // [s] game time
};

}  // namespace sw::game
