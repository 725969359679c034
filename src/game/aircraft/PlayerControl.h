// The player's jet, an object named "Player" with a rigid body. Once per physics step it turns
// the touch controls' axes into thrust and pushes and the device's tilt into yaw, roll and pitch,
// keeps the jet inside the play area (x and z within +-1000, y within 0..200), and every frame
// it fires the gun, or else the missiles, while their flags are held: the homing missile and
// the salvo (the pair launcher, two missiles that find their own target) fire together when
// both are held, never while the gun is. Hits from enemy rounds,
// mini-rockets, homing missiles and buildings go to PlayerHealthManager; a contact that finds the
// health used up leaves the wreck in the jet's place and hands the chase camera over to it.
//
// Tilt is read as players of tilt-steered games expect: the raw accelerometer is smoothed by a
// low-pass filter, turned to the screen's orientation, measured from the neutral attitude (the
// settings' calibration, else how the device was held at start), and small tilts inside a dead
// zone read as none. While the steering axis (keys, a stick, the on-screen stick) is held it
// replaces the sideways tilt.
//
// Fire: the fire buttons (BulletUI, MissileUI, SalvoUI), the Space key for the gun, M for the
// homing missile, N for the salvo, and a gamepad's right (gun) and left (homing missile)
// triggers and its left shoulder button (salvo).
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw {
class ParticleSystem;
class Rigidbody;
}  // namespace sw
namespace sw::kits {
class TouchController;
}

namespace sw::game {

class HittedGUI;
class CameraShake;
class PlayerHealthManager;
class WeaponLauncher;

class PlayerControl : public Behaviour {
 public:
  static constexpr float kFence = 1000;        // [m] play area half-size along x and z
  static constexpr float kCeiling = 200;       // [m]
  static constexpr float kRocketShake = 0.6f;  // [s] of camera shake from a mini-rocket
  static constexpr const char* kGunPath = "Player/weapon/Bullet";

  float turnSpeed = 10;    // [deg] of yaw per physics step per g of sideways tilt
  float maxTurnLean = 50;  // [deg] roll at full sideways tilt
  float maxTilt = 50;      // [deg] pitch at full forward tilt
  float sensitivity = 10;  // share of the way to the computed rotation per step (1 and up snap)
  float forwardForce = 1;  // thrust scale
  float sideForce = 1;     // scale of the sideways and vertical pushes
  Ref<kits::TouchController> touchCtrl;
  Ref<WeaponLauncher> b_WeaponLauncher;      // the gun; looked up at kGunPath when not set
  Ref<WeaponLauncher> m_WeaponLauncher;      // the missile launcher
  Ref<WeaponLauncher> salvo_WeaponLauncher;  // the pair launcher
  Ref<HittedGUI> hittedGUI;
  Ref<GameObject> deadObj;  // the wreck template
  Ref<CameraShake> camShake;
  std::vector<Ref<ParticleSystem>> muzzles;  // the gun's two muzzle fires
  Ref<ParticleSystem> missileshootParticle;

  // How the tilt is read (see the top of this file).
  float tiltSmoothing = 0.08f;  // [s] time constant of the accelerometer's low-pass filter
  float tiltDeadZone = 0.04f;   // [g] tilt that still reads as level
  float steerTilt = 0.5f;       // [g] the tilt a fully held steering axis stands for

  static float maxHealth;  // set to 100 when a jet starts

  void EnableShootBullet();
  void DisableShootBullet();
  void EnableShootMissile();
  void DisableShootMissile();
  void EnableShootSalvo();
  void DisableShootSalvo();

  bool shootingBullet() const { return isShootBullet; }
  bool shootingMissile() const { return isShootMissile; }
  bool shootingSalvo() const { return isShootSalvo; }
  const Vector3& eulerBuilt() const { return euler; }
  // The tilt measured from the neutral attitude this step, after filter and dead zone [g].
  const Vector3& tilt() const { return tilt_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;
  static void Describe(TypeInfo<PlayerControl>& t);

 private:
  float Axis(const char* name) const;
  void FireKeys();
  Vector3 ReadTilt(float step);
  void Lose();

  float normalizedSpeed = 10;  // second thrust scale
  Vector3 euler{0, 0, 0};      // [deg] the orientation being built up: pitch, yaw, roll
  Vector3 initAccel{0, 0, 0};  // [g] the neutral device attitude
  Ref<Transform> myTransform;
  bool isShootBullet = false;
  bool isShootMissile = false;
  bool isShootSalvo = false;

  Ref<PlayerHealthManager> health_;
  Ref<Rigidbody> body_;
  Vector3 filtered_{0, 0, -1};  // [g] low-passed accelerometer
  Vector3 tilt_{0, 0, 0};
  bool gunKey_ = false, missileKey_ = false, salvoKey_ = false;
  bool gunPad_ = false, missilePad_ = false, salvoPad_ = false;
};

}  // namespace sw::game
