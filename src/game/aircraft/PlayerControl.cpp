/*
 * Flies the player's jet, passes its fire commands to the launchers and ends the flight when the
 * health is spent. Each physics step reads the fire keys, keeps the jet inside the play area,
 * pushes its body from the touch axes and turns it from the device's tilt, while each rendered
 * frame turns raised fire flags into shots. Those flags are shared state, raised and lowered
 * through public methods as well as by the keys. Start has to come first, since it finds the
 * transform, body and health and sets the neutral tilt the steps measure from.
 */
#include "game/aircraft/PlayerControl.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "game/aircraft/CameraShake.h"
#include "game/aircraft/CameraSmoothFollow.h"
#include "game/aircraft/HittedGUI.h"
#include "game/aircraft/PlayerHealthManager.h"
#include "game/aircraft/WeaponLauncher.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "kits/touch/TouchController.h"

namespace sw::game {

// Static, so the value outlives a single jet; Start puts it back to 100 for each new one.
float PlayerControl::maxHealth = 100;

namespace {

// Inside the dead zone a tilt reads 0; past it the reading starts again from 0, without a jump.
float DeadZone(float v, float zone) {
  // With a zone of 0.1, a tilt of 0.3 reads 0.2, -0.3 reads -0.2 and 0.05 reads 0.
  const float a = std::fabs(v) - zone;
  return a <= 0 ? 0.0f : std::copysign(a, v);
}

}  // namespace

void PlayerControl::Start() {
  maxHealth = 100;
  myTransform = transform();
  // Steering goes on from the rotation the jet was placed with; starting from zero would swing it
  // round in the first steps.
  euler = transform()->eulerAngles();
  // A launcher set in the scene wins; the search by path is only the fallback.
  if (!b_WeaponLauncher)
    if (GameObject* gun = world().Find(kGunPath))
      b_WeaponLauncher = gun->GetComponent<WeaponLauncher>();
  health_ = GetComponent<PlayerHealthManager>();
  body_ = GetComponent<Rigidbody>();
  // The way the device is held now is level for the whole flight, unless the player has
  // calibrated it in the settings.
  filtered_ = Input::acceleration();
  // The filter starts on a live reading rather than zero, which would otherwise look like a tilt
  // fading in over the first steps.
  initAccel = GameSettings::tiltCalibrated() ? GameSettings::tiltNeutral() : filtered_;
}

void PlayerControl::EnableShootBullet() {
  isShootBullet = true;
}

// Lowering the flag also stops the particles of the first two muzzles; raising it does not start
// them.
void PlayerControl::DisableShootBullet() {
  isShootBullet = false;
  for (size_t i = 0; i < 2 && i < muzzles.size(); ++i)
    if (ParticleSystem* p = muzzles[i].get()) p->SetEmission(false);
}

void PlayerControl::EnableShootMissile() {
  isShootMissile = true;
}

void PlayerControl::DisableShootMissile() {
  isShootMissile = false;
  if (ParticleSystem* p = missileshootParticle.get()) p->SetEmission(false);
}

void PlayerControl::EnableShootSalvo() {
  isShootSalvo = true;
}

void PlayerControl::DisableShootSalvo() {
  isShootSalvo = false;
}

// Every frame: the launchers ration their own fire rate and magazines. The gun holds both
// missile launchers back; they are two weapons of one kind and fire side by side.
void PlayerControl::Update() {
  // The raised flag alone holds the missiles back, even when there is no gun launcher to fire.
  if (isShootBullet) {
    if (WeaponLauncher* gun = b_WeaponLauncher.get()) gun->Shoot();
    return;
  }
  if (isShootMissile)
    if (WeaponLauncher* missiles = m_WeaponLauncher.get()) missiles->Shoot();
  if (isShootSalvo)
    if (WeaponLauncher* salvo = salvo_WeaponLauncher.get()) salvo->Shoot();
}

float PlayerControl::Axis(const char* name) const {
  kits::TouchController* t = touchCtrl.get();
  return t ? t->GetAxis(name) : 0.0f;
}

// Edges are taken between physics steps, from what is held, so a press or release that falls in
// a frame without a step is not lost.
void PlayerControl::FireKeys() {
  // Gives 1 on a press, -1 on a release and 0 while nothing changes, and remembers the new state
  // for the next step.
  auto edge = [](bool& was, bool now) {
    const int change = now == was ? 0 : (now ? 1 : -1);
    was = now;
    return change;
  };
  // A press of the key or the pad's button raises the flag, a release of either lowers it.
  using Flag = void (PlayerControl::*)();
  // Key and pad keep separate histories, and a press beats a release in the same step. With no
  // edge the flag is left alone, so one raised by another caller stays up.
  auto fire = [&](bool& keyWas, const char* key, bool& padWas, PadButton pad, Flag on, Flag off) {
    const int k = edge(keyWas, Input::GetKey(key));
    const int p = edge(padWas, Input::GetPadButton(pad));
    if (k > 0 || p > 0)
      (this->*on)();
    else if (k < 0 || p < 0)
      (this->*off)();
  };
  fire(gunKey_, "space", gunPad_, PadButton::RightTrigger, &PlayerControl::EnableShootBullet,
       &PlayerControl::DisableShootBullet);
  fire(missileKey_, "m", missilePad_, PadButton::LeftTrigger, &PlayerControl::EnableShootMissile,
       &PlayerControl::DisableShootMissile);
  fire(salvoKey_, "n", salvoPad_, PadButton::LeftShoulder, &PlayerControl::EnableShootSalvo,
       &PlayerControl::DisableShootSalvo);
}

// Smooths the sensor, takes the offset from neutral, then turns it to screen axes before the dead
// zone and gain. The share k follows the step's length: a step of 0.02 s with a smoothing of 0.1 s
// closes about 18% of the gap. A smoothing of 0 or less takes the raw reading and avoids the
// division.
Vector3 PlayerControl::ReadTilt(float step) {
  const float k = tiltSmoothing > 0 ? 1 - std::exp(-step / tiltSmoothing) : 1.0f;
  filtered_ += (Input::acceleration() - filtered_) * k;
  const Vector3 raw = filtered_ - initAccel;
  const Vector2 onScreen = Screen::DeviceToScreen({raw.x, raw.y});
  const float gain = GameSettings::sensitivity();
  Vector3 d{DeadZone(onScreen.x, tiltDeadZone) * gain, DeadZone(onScreen.y, tiltDeadZone) * gain,
            raw.z};
  if (GameSettings::invertY()) d.y = -d.y;
  // A steering axis off centre replaces the sideways tilt outright, past dead zone and gain; pitch
  // still comes from the device.
  if (const float steer = Axis("Horizontal"); steer != 0) d.x = steer * steerTilt;
  return d;
}

void PlayerControl::FixedUpdate() {
  Transform* me = myTransform.get();
  if (!me) return;
  const float step = Time::deltaTime();
  FireKeys();

  // The play area: z first, then x; the jet is put back on the line with its speed kept.
  Vector3 p = me->position();
  if (p.z > kFence)
    p.z = kFence;
  else if (p.z < -kFence)
    p.z = -kFence;
  if (p.x < -kFence)
    p.x = -kFence;
  else if (p.x > kFence)
    p.x = kFence;
  // Writes the position only when the fence changed it.
  if (p != me->position()) me->SetPosition(p);

  if (Rigidbody* rb = body_.get()) {
    const float v = Axis("Vertical");
    // The force is itself scaled by the step, so its tuning depends on the step's length. At 1 *
    // 1000 * 0.02, full forward gives 20 and full reverse -10.
    float thrust = normalizedSpeed * forwardForce * step * v;
    if (v <= 0) thrust *= 0.5f;  // reverse at half strength
    rb->AddRelativeForce({0, 0, thrust});
    if (const float h = Axis("Mouse X"); h != 0)
      rb->AddRelativeForce({-h * sideForce * step, 0, 0});
    if (const float u = Axis("Mouse Y"); u != 0) rb->AddRelativeForce({0, u * sideForce * step, 0});
  }

  tilt_ = ReadTilt(step);
  // Yaw adds up and holds its heading when the tilt ends, while lean and pitch ease toward a
  // target and return to level. With a tilt of 0.5, a maxTurnLean of 60 and a step of 0.02, the
  // lean heads for -30 and moves from 0 to -0.6.
  euler.y += tilt_.x * turnSpeed;
  euler.z = Lerp(euler.z, -tilt_.x * maxTurnLean, step);
  euler.x = Lerp(euler.x, tilt_.y * maxTilt, step);
  // This sensitivity is the field, the share of the turn made per step; the gain in ReadTilt is
  // the player's setting.
  me->SetRotation(Nlerp(me->rotation(), Euler(euler), sensitivity));

  p = me->position();
  if (p.y < 0 || p.y > kCeiling) {
    p.y = Clamp(p.y, 0.0f, kCeiling);
    me->SetPosition(p);
  }
}

void PlayerControl::OnCollisionEnter(const Collision& c) {
  GameObject* o = c.gameObject;
  PlayerHealthManager* hp = health_.get();
  if (o && hp) {
    // Shots are told apart by exact object name, "(Clone)" included, so renaming a template ends
    // its damage here.
    const std::string& n = o->name();
    if (n == "bullet_enemy(Clone)" || n == "bullet_enemy air(Clone)") {
      hp->OnDamage();
      if (HittedGUI* g = hittedGUI.get()) g->HittedBullet();
    } else if (n == "bullet_minirocket(Clone)") {
      hp->OnDamage();
      // Set rather than added, so a second hit restarts the shake instead of lengthening it.
      if (CameraShake* s = camShake.get()) s->shake = kRocketShake;
    } else if (n == "missile_enemy(Clone)") {
      hp->OnDamageMissile();
      if (HittedGUI* g = hittedGUI.get()) g->HittedMissile();
      if (CameraShake* s = camShake.get()) s->shake = kRocketShake;
    } else if (o->CompareTag("buildings")) {
      hp->OnDamage();
    }
  }
  // Any contact at all once the health is spent, even one that did no harm.
  if (GameManager::Instance().playerhealthamount <= 0) Lose();
}

// The wreck is made first so that the camera can be handed to it before the jet is destroyed.
// Without a deadObj the camera's Target becomes empty.
void PlayerControl::Lose() {
  Transform* me = transform();
  GameObject* wreck = nullptr;
  if (GameObject* t = deadObj.get())
    wreck = world().Instantiate(*t, me->position(), me->rotation());
  if (GameObject* cam = world().FindWithTag("Jet"))
    if (auto* follow = cam->GetComponent<CameraSmoothFollow>()) follow->Target = wreck;
  world().Destroy(gameObject());
}

void PlayerControl::Describe(TypeInfo<PlayerControl>& t) {
  // The fire methods are registered by name beside the fields, so these strings must stay in step
  // with whatever looks them up.
  t.Field("turnSpeed", &PlayerControl::turnSpeed)
      .Field("maxTurnLean", &PlayerControl::maxTurnLean)
      .Field("maxTilt", &PlayerControl::maxTilt)
      .Field("sensitivity", &PlayerControl::sensitivity)
      .Field("forwardForce", &PlayerControl::forwardForce)
      .Field("sideForce", &PlayerControl::sideForce)
      .Field("normalizedSpeed", &PlayerControl::normalizedSpeed)
      .Field("euler", &PlayerControl::euler)
      .Field("touchCtrl", &PlayerControl::touchCtrl)
      .Field("b_WeaponLauncher", &PlayerControl::b_WeaponLauncher)
      .Field("m_WeaponLauncher", &PlayerControl::m_WeaponLauncher)
      .Field("salvo_WeaponLauncher", &PlayerControl::salvo_WeaponLauncher)
      .Field("initAccel", &PlayerControl::initAccel)
      .Field("hittedGUI", &PlayerControl::hittedGUI)
      .Field("deadObj", &PlayerControl::deadObj)
      .Field("camShake", &PlayerControl::camShake)
      .Field("isShootBullet", &PlayerControl::isShootBullet)
      .Field("isShootMissile", &PlayerControl::isShootMissile)
      .Field("isShootSalvo", &PlayerControl::isShootSalvo)
      .Field("muzzles", &PlayerControl::muzzles)
      .Field("missileshootParticle", &PlayerControl::missileshootParticle)
      .Field("tiltSmoothing", &PlayerControl::tiltSmoothing)
      .Field("tiltDeadZone", &PlayerControl::tiltDeadZone)
      .Field("steerTilt", &PlayerControl::steerTilt)
      .Method("EnableShootBullet", &PlayerControl::EnableShootBullet)
      .Method("DisableShootBullet", &PlayerControl::DisableShootBullet)
      .Method("EnableShootMissile", &PlayerControl::EnableShootMissile)
      .Method("DisableShootMissile", &PlayerControl::DisableShootMissile)
      .Method("EnableShootSalvo", &PlayerControl::EnableShootSalvo)
      .Method("DisableShootSalvo", &PlayerControl::DisableShootSalvo);
}

}  // namespace sw::game
