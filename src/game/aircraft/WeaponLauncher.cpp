/*
 * Runs one launcher's magazine, lock and shots. Update holds the clocks: it reloads an empty
 * magazine and, on a seeker, takes and drops the target by angle and distance. Shoot, called from
 * outside, spends a round and spawns the projectiles, passing the target Update locked to a guided
 * one. The two meet only in shared state such as Ammo, which Shoot drains and Update refills, and
 * target. OnGUI reads the same target to draw the markers.
 */
#include "game/aircraft/WeaponLauncher.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "game/Projectiles.h"
#include "game/aircraft/Indicator.h"
#include "game/damage/DamageBase.h"

namespace sw::game {

namespace {
constexpr float kAimRange = 2000;  // [m] the crosshair's ray looks this far for a surface
constexpr float kSkyRange = 1000;  // [m] with nothing under it, shots aim this far out

// One buffer serves every launcher and is kept between shots, with room for 64 hits from the
// start, so aiming need not allocate each time. Its contents hold only until the next AimVector
// call.
std::vector<RaycastHit>& AimHits() {
  static std::vector<RaycastHit> v = [] {
    std::vector<RaycastHit> r;
    r.reserve(64);
    return r;
  }();
  return v;
}
}  // namespace

void WeaponLauncher::Start() {
  if (!Owner) Owner = Carrier(*transform());
  if (!audio) {
    audio = GetComponent<AudioSource>();
    if (!audio) audio = gameObject()->AddComponent<AudioSource>();
  }
  // The launcher counts as the player's only when its grandparent is named "Player", as in
  // Player/weapon/Bullet. At another depth player stays empty, AimVector returns zero and ordinary
  // shells leave along their launch points.
  const Transform* up1 = transform()->parent();
  const Transform* up2 = up1 ? up1->parent() : nullptr;
  player = up2 && up2->gameObject()->name() == "Player" ? up2->gameObject() : nullptr;
  if (Camera* cam = JetCamera()) camTransform = cam->transform();
}

// Prefers the camera remembered by Start and otherwise searches the object tagged "Jet", then its
// children. A camera found by this later search is not remembered.
Camera* WeaponLauncher::JetCamera() const {
  if (Transform* t = camTransform.get())
    if (auto* cam = t->GetComponent<Camera>()) return cam;
  GameObject* jet = world().FindWithTag("Jet");
  if (!jet) return nullptr;
  if (auto* cam = jet->GetComponent<Camera>()) return cam;
  return jet->GetComponentInChildren<Camera>();
}

// With forward of unit length, dot is the cosine of the angle off the nose: 1 dead ahead, 0 abeam,
// negative behind. The default AimDirection of 0.8 is a cone of about 37 degrees to each side.
void WeaponLauncher::Bearing(const Transform& t, float& dot, float& dist) const {
  const Vector3 to = t.position() - transform()->position();
  dist = Magnitude(to);
  dot = Dot(Normalized(to), transform()->forward());
}

void WeaponLauncher::Update() {
  const float now = Time::time();
  const float dt = Time::deltaTime();
  if (GameObject* spin = TorqueObject.get()) {
    spin->transform()->Rotate(torqueTemp * dt, Space::Self);
    // Each frame takes away the share dt of the spin, so it fades smoothly: at 60 frames a second
    // a little over a third is left after one second. Shoot sets it back to full.
    torqueTemp = Lerp(torqueTemp, vec::zero, dt);
  }

  // The wait runs from the last Unlock, or from game time 0 before the first. Taking a target does
  // not restart it, so the scan goes on every frame and the lock can pass straight from one object
  // to another.
  if (Seeker && timetolockcount + TimeToLock < now) {
    // The last object that passes wins.
    for (const std::string& tag : TargetTag)
      world().ForEachWithTag(tag, [&](GameObject* go) {
        float dot, dist;
        Bearing(*go->transform(), dot, dist);
        if (dot >= AimDirection && dist < DistanceLock) target = go;
      });
  }
  if (GameObject* t = target.get()) {
    float dot, dist;
    Bearing(*t->transform(), dot, dist);
    // Unlock also restarts the TimeToLock wait, so a target that slips out of the cone for one
    // frame cannot be taken again at once.
    if (dist > DistanceLock || dot <= AimDirection) Unlock();
  }

  // Running dry costs the lock as well. A guided missile already launched was handed its target in
  // Launch.
  if (!Reloading && Ammo < 1) {
    Unlock();
    Reloading = true;
    reloadTimeTemp = now;
    Play(SoundReloading);
  }
  if (Reloading) {
    // Runs from 1 down to 0: with a 1 s reload begun at 12.0, it is 0.75 at 12.25. A ReloadTime of
    // 0 skips the division and the reload ends in this same frame.
    ReloadingProcess = ReloadTime > 0 ? (ReloadTime + reloadTimeTemp - now) / ReloadTime : 0;
    if (now >= reloadTimeTemp + ReloadTime) {
      Reloading = false;
      Play(SoundReloaded);
      Ammo = AmmoMax;
    }
  }
}

void WeaponLauncher::Unlock() {
  timetolockcount = Time::time();
  target.Reset();
}

void WeaponLauncher::Play(const AssetRef<AudioClip>& clip) {
  AudioSource* a = audio.get();
  if (a && clip) a->PlayOneShot(clip);
}

// The result is not normalized, and its length counts: Launch multiplies it by ShellOutForce, so a
// point 500 m away at 300 gives a push of 150000. Zero means there is no aim, for want of a jet, a
// camera or an Indicator.
Vector3 WeaponLauncher::AimVector() const {
  GameObject* jet = player.get();
  if (!jet) return vec::zero;
  Camera* cam = JetCamera();
  const Indicator* sight = jet->GetComponent<Indicator>();
  if (!cam || !sight) return vec::zero;
  const Ray ray = cam->ScreenPointToRay(sight->focus);
  // The ray leaves the chase camera behind the jet and passes the rounds already in flight:
  // neither the jet nor any projectile is what the player aims at.
  std::vector<RaycastHit>& hits = AimHits();
  Physics::RaycastAll(ray.origin, ray.direction, hits, kAimRange);
  const RaycastHit* nearest = nullptr;
  for (const RaycastHit& h : hits) {
    if (!h.transform || h.transform->IsChildOf(jet->transform())) continue;
    // A hit is judged by the object that carries the rigid body, so a collider on a child part
    // still counts as the projectile it belongs to.
    const GameObject* body = h.rigidbody ? h.rigidbody->gameObject() : h.gameObject;
    if (!body || IsProjectile(*body)) continue;
    if (!nearest || h.distance < nearest->distance) nearest = &h;
  }
  const Vector3 q = nearest ? nearest->point : ray.GetPoint(kSkyRange);
  return q - transform()->position();
}

void WeaponLauncher::Launch(const GameObject& tmpl, const Vector3& at, const Quaternion& rot,
                            const Vector3& push, bool guided) {
  GameObject* shell = world().Instantiate(tmpl, at, rot);
  if (!shell) return;
  DamageBase::GiveOwner(*shell, Owner.get());
  // The target is copied at launch, so a later Unlock or change of lock in the launcher does not
  // touch this missile's Target. Without a lock it is set to null.
  if (guided)
    for (WeaponBase* w : shell->GetComponents<WeaponBase>())
      if (w->TakesLockedTarget()) w->Target = target.get();
  world().Destroy(shell, ShellLifeTime);
  if (auto* rb = shell->GetComponent<Rigidbody>()) rb->AddForce(push * float(ShellOutForce));
}

void WeaponLauncher::Shoot() {
  // Topped up before the test, so an unlimited launcher fires even while Update counts a reload.
  // Shoot does not look at Reloading; for other launchers it is the empty magazine that blocks the
  // shot.
  if (InfinityAmmo) {
    Ammo = 1;
  } else if (Ammo < 1) {
    return;
  }
  const float now = Time::time();
  // nextFireTime holds the time of the last shot: after one at 5.0 with a FireRate of 0.1, the
  // next must come later than 5.1. A refused call changes neither the clock nor the spin.
  if (now <= nextFireTime + FireRate) return;
  nextFireTime = now;
  torqueTemp = TorqueSpeedAxis;
  // One call costs one round, however many launch points or Missile pairs it serves.
  Ammo -= 1;

  if (pl) {
    for (int n = 0; n < NumBullet; ++n) {
      const GameObject* tmpl = Missile.get();
      if (!tmpl) continue;
      // Drawn once per pair, so both missiles of a pair fly parallel; NumBullet = 3 gives up to
      // six missiles in three directions.
      const Vector3 dir = Scattered(transform()->forward(), Spread, world().random());
      for (size_t i = 0; i < 2 && i < MissileOuter.size(); ++i) {
        const Transform* o = MissileOuter[i].get();
        if (!o) continue;
        GameObject* m = world().Instantiate(*tmpl, o->position(), o->rotation());
        if (!m) continue;
        DamageBase::GiveOwner(*m, Owner.get());
        m->transform()->SetForward(dir);
        // Starting at the owner's velocity keeps the missile from dropping back relative to the
        // jet that fires it. Both need a rigid body for this.
        if (RigidbodyProjectile && Owner) {
          auto* rb = m->GetComponent<Rigidbody>();
          auto* ownerBody = Owner->GetComponent<Rigidbody>();
          if (rb && ownerBody) rb->SetVelocity(ownerBody->velocity());
        }
      }
    }
  }

  if (const GameObject* tmpl = Shell.get()) {
    const Vector3 aim = AimVector();
    const bool onJet = player.get() != nullptr;
    const std::string& name = gameObject()->name();
    // The object's name picks the behaviour: "GuideMissile" fires one guided shell from entry 0,
    // any other name fires from every launch point, and of those only "Bullet" lights its muzzles.
    // Renaming the object changes how it shoots.
    if (name != "GuideMissile") {
      for (size_t i = 0; i < ShellOuter.size(); ++i) {
        const Transform* o = ShellOuter[i].get();
        if (!o) continue;
        if (!onJet) {
          // The push here is the point's unit forward, so its strength is ShellOutForce alone,
          // with no distance in it.
          Launch(*tmpl, o->position(), o->rotation(), o->forward(), false);
          continue;
        }
        Launch(*tmpl, o->position(), LookRotation(aim), aim, false);
        if (name == "Bullet" && i < muzzles.size())
          if (ParticleSystem* fx = muzzles[i].get()) fx->SetEmission(true);
      }
    } else if (!ShellOuter.empty() && ShellOuter[0]) {
      const Transform* o = ShellOuter[0].get();
      // Off the player's jet there is no aim point: the missile leaves along its launch point.
      const Quaternion rot = aim == vec::zero ? o->rotation() : LookRotation(aim);
      Launch(*tmpl, o->position(), rot, aim, true);
      if (!muzzles.empty())
        if (ParticleSystem* fx = muzzles[0].get()) fx->SetEmission(true);
    }
  }

  if (!SoundGun.empty() && audio) {
    const int pick = world().random().Range(0, static_cast<int>(SoundGun.size()));
    Play(SoundGun[static_cast<size_t>(pick)]);
  }
}

void WeaponLauncher::OnGUI() {
  if (!Seeker) return;
  if (GameObject* t = target.get()) DrawTargetLockon(*t->transform(), true);
  for (const std::string& tag : TargetTag)
    world().ForEachWithTag(tag, [&](GameObject* go) {
      float dot, dist;
      Bearing(*go->transform(), dot, dist);
      // The marker's cone is 0.1 wider than the lock's: at 0.8 it shows from 0.7, about 46 degrees
      // instead of 37, before the object can be locked. A locked target is not skipped and gets
      // this marker too.
      if (dot >= AimDirection - 0.1f && dist < DistanceLock)
        DrawTargetLockon(*go->transform(), false);
    });
}

void WeaponLauncher::DrawTargetLockon(const Transform& aimtarget, bool locked) {
  if (!ShowHUD || Time::timeScale() == 0) return;
  const Texture* tex = locked ? TargetLockedTexture.get() : TargetLockOnTexture.get();
  if (!tex) return;
  Transform* camT = camTransform.get();
  const Camera* cam = camT ? camT->GetComponent<Camera>() : nullptr;
  if (!cam) return;
  const Vector3 p = cam->WorldToScreenPoint(aimtarget.position());
  if (p.z <= 0) return;  // behind the camera the screen point means nothing
  const int w = tex->width(), h = tex->height();
  // Screen points count y from the bottom, the GUI from the top. On a screen 1080 high a point at
  // y = 300 is centred at 780, and a texture 64 high starts at 748.
  GUI::DrawTexture(
      Rect(p.x - float(w / 2), (float(Screen::height()) - p.y) - float(h / 2), float(w), float(h)),
      tex);
}

// The registered names are strings of their own, so renaming a member does not rename its entry.
void WeaponLauncher::Describe(TypeInfo<WeaponLauncher>& t) {
  t.Field("pl", &WeaponLauncher::pl)
      .Field("MissileOuter", &WeaponLauncher::MissileOuter)
      .Field("Missile", &WeaponLauncher::Missile)
      .Field("FireRate", &WeaponLauncher::FireRate)
      .Field("Spread", &WeaponLauncher::Spread)
      .Field("NumBullet", &WeaponLauncher::NumBullet)
      .Field("Ammo", &WeaponLauncher::Ammo)
      .Field("AmmoMax", &WeaponLauncher::AmmoMax)
      .Field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
      .Field("ReloadTime", &WeaponLauncher::ReloadTime)
      .Field("ShowHUD", &WeaponLauncher::ShowHUD)
      .Field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture)
      .Field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture)
      .Field("DistanceLock", &WeaponLauncher::DistanceLock)
      .Field("TimeToLock", &WeaponLauncher::TimeToLock)
      .Field("AimDirection", &WeaponLauncher::AimDirection)
      .Field("Seeker", &WeaponLauncher::Seeker)
      .Field("Shell", &WeaponLauncher::Shell)
      .Field("ShellLifeTime", &WeaponLauncher::ShellLifeTime)
      .Field("ShellOuter", &WeaponLauncher::ShellOuter)
      .Field("ShellOutForce", &WeaponLauncher::ShellOutForce)
      .Field("SoundGun", &WeaponLauncher::SoundGun)
      .Field("SoundReloading", &WeaponLauncher::SoundReloading)
      .Field("SoundReloaded", &WeaponLauncher::SoundReloaded)
      .Field("Reloading", &WeaponLauncher::Reloading)
      .Field("ReloadingProcess", &WeaponLauncher::ReloadingProcess)
      .Field("muzzles", &WeaponLauncher::muzzles)
      .Method("Shoot", &WeaponLauncher::Shoot)
      .Method("Unlock", &WeaponLauncher::Unlock);
}

}  // namespace sw::game
