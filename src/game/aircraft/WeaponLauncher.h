// The weapon of the air missions: the player's gun and missile launchers, and the enemy jets'.
// Shoot() may be called every frame; the launcher rations itself by its fire rate and magazine
// and reloads on its own. It spawns its shells at the ShellOuter points (on the player's jet
// aimed at the point under the Indicator's crosshair, pushed the harder the farther that point
// is), optionally a pair of missiles from MissileOuter, and can lock on to TargetTag objects in
// front of it, drawing markers over them in the GUI pass. A launcher named "GuideMissile"
// fires one missile that homes on the locked target.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "game/WeaponBase.h"

namespace sw {
class AudioSource;
class Camera;
class ParticleSystem;
}  // namespace sw

namespace sw::game {

class WeaponLauncher : public WeaponBase {
 public:
  bool pl = false;                           // each shot also launches Missile from MissileOuter
  std::vector<Ref<Transform>> MissileOuter;  // entries 0 and 1 launch Missile
  Ref<GameObject> Missile;
  float FireRate = 0.1f;  // [s] shots are more than this apart
  float Spread = 0;       // random spread of Missile shots [1/100 of a 0.2 swing]
  int NumBullet = 1;      // Missile pairs per shot
  int Ammo = 10;
  int AmmoMax = 10;
  bool InfinityAmmo = false;
  float ReloadTime = 1.0f;  // [s]
  bool ShowHUD = true;      // draw the lock markers
  AssetRef<Texture> TargetLockOnTexture;
  AssetRef<Texture> TargetLockedTexture;
  float DistanceLock = 200;    // [m]
  float TimeToLock = 2.0f;     // [s] after an unlock before a new lock
  float AimDirection = 0.8f;   // least dot of forward and the way to a target
  bool Seeker = false;         // lock-on is active
  Ref<GameObject> Shell;       // the projectile of an ordinary shot
  float ShellLifeTime = 4.0f;  // [s]
  std::vector<Ref<Transform>> ShellOuter;
  int ShellOutForce = 300;  // push of a spawned Shell (times the aim vector on the player's jet)
  std::vector<AssetRef<AudioClip>> SoundGun;  // one at random per shot
  AssetRef<AudioClip> SoundReloading;
  AssetRef<AudioClip> SoundReloaded;

  bool Reloading = false;
  float ReloadingProcess = 0;  // [0, 1] of the reload still to go

  std::vector<Ref<ParticleSystem>> muzzles;  // muzzle fire, one per ShellOuter entry

  void Shoot();
  void Unlock();
  void DrawTargetLockon(const Transform& aimtarget, bool locked);

  GameObject* lockedTarget() const { return target.get(); }

  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void Describe(TypeInfo<WeaponLauncher>& t);

 private:
  Vector3 AimVector() const;
  void Launch(const GameObject& tmpl, const Vector3& at, const Quaternion& rot, const Vector3& push,
              bool guided);
  void Play(const AssetRef<AudioClip>& clip);
  Camera* JetCamera() const;
  // dot of forward with the way to t, and the distance to it.
  void Bearing(const Transform& t, float& dot, float& dist) const;

  float timetolockcount = 0;    // [s] game time of the last unlock
  float nextFireTime = 0;       // [s] game time of the last shot
  Ref<GameObject> target;       // the locked target
  Vector3 torqueTemp{0, 0, 0};  // [deg/s] present spin of TorqueObject
  float reloadTimeTemp = 0;     // [s] game time when the reload started
  Ref<AudioSource> audio;
  Ref<GameObject> player;  // the player's jet when this launcher is on it
  Ref<Transform> camTransform;
};

}  // namespace sw::game
