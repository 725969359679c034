/*
 * Shows a blow as three effects with separate timing. Hit and Killed start them: Flash sets the
 * glow that Update fades out, Push sets a velocity that FixedUpdate spends in steps, and the sound
 * plays from the victim's own voice or, for a kill, from the object Burst creates. Collect must
 * record the renderers' resting glow before the first flash, because every later level is computed
 * from it. After Killed, both entry points ignore further calls.
 */
#include "kits/character/HitFeedback.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace sw::kits {

namespace {
constexpr float kBurstLifetime = 0.55f;  // [s]
constexpr float kWallMargin = 0.35f;     // [m] a push stops this short of a wall
}  // namespace

Vector3 HitFeedback::InFront() const {
  return transform()->position() + transform()->forward();
}

float HitFeedback::flashLevel() const {
  // Falls from 1 to 0 in a straight line: 0.09 s left of 0.18 gives 0.5. The test avoids dividing
  // by zero.
  return flashTime > 0 ? std::clamp(flashLeft_ / flashTime, 0.0f, 1.0f) : 0.0f;
}

void HitFeedback::Hit(const Vector3& from, float strength) {
  if (!isActiveAndEnabled() || killed_) return;
  ++hits_;
  Flash();
  Push(from, pushDistance * strength);
  if (!hitSound) return;
  // Start makes the voice only if a hit sound was set by then; this covers a sound assigned later
  // or a hit that comes before Start.
  if (!voice_) voice_ = AddVoice(*gameObject());
  voice_->PlayOneShot(hitSound, volume);
}

AudioSource* HitFeedback::AddVoice(GameObject& on) const {
  auto* s = on.AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->spatialBlend = soundBlend;
  s->minDistance = soundRange;
  return s;
}

void HitFeedback::Killed(const Vector3& from) {
  if (!isActiveAndEnabled() || killed_) return;
  killed_ = true;
  ++hits_;
  Flash();
  Push(from, killPushDistance);
  Burst(killSound ? killSound : hitSound);
}

// Before the fight: the first hit must not allocate in the middle of play.
void HitFeedback::Start() {
  Collect();
  wallHits_.reserve(32);
  if (hitSound && !voice_) voice_ = AddVoice(*gameObject());
}

void HitFeedback::Collect() {
  // Runs once. Reading the surfaces again during a flash would take the raised glow for the
  // resting one. Renderers added afterwards don't flash.
  if (collected_) return;
  collected_ = true;
  for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    Material& m = r->EditableMaterial();
    surfaces_.push_back({r, m.emission});
  }
}

void HitFeedback::Flash() {
  Collect();
  flashLeft_ = flashTime;
  ApplyFlash(1);
}

// Computes from the resting glow, not the current one, so overlapping flashes don't add up and
// level 0 restores the surface exactly. Renderers destroyed meanwhile are skipped.
void HitFeedback::ApplyFlash(float level) {
  for (const Surface& s : surfaces_) {
    MeshRenderer* r = s.renderer.get();
    if (!r) continue;
    Color glow = s.baseEmission;
    glow.r += flashColor.r * level;
    glow.g += flashColor.g * level;
    glow.b += flashColor.b * level;
    r->EditableMaterial().emission = glow;
  }
}

void HitFeedback::Push(const Vector3& from, float distance) {
  Vector3 away = transform()->position() - from;
  away.y = 0;
  // A blow from the victim's own spot, or straight above or below it, has no direction along the
  // ground, so the victim goes backwards. The height is cleared again because a tilted forward has
  // one; if nothing remains there is no push.
  if (SqrMagnitude(away) < 1e-6f) away = -transform()->forward();
  away.y = 0;
  if (SqrMagnitude(away) < 1e-6f || distance <= 0 || pushTime <= 0) return;
  // The speed covers the distance in pushTime: 0.35 m in 0.12 s is about 2.9 m/s. A new push
  // replaces what is left of the previous one.
  pushVelocity_ = Normalized(away) * (distance / pushTime);
  pushLeft_ = pushTime;
}

void HitFeedback::Update() {
  if (flashLeft_ <= 0) return;
  // Stopping at exactly 0 makes the last call apply level 0, which puts the resting glow back
  // before the early return takes over.
  flashLeft_ = std::max(0.0f, flashLeft_ - Time::deltaTime());
  ApplyFlash(flashLevel());
}

void HitFeedback::FixedUpdate() {
  if (pushLeft_ <= 0) return;
  // The last step is cut to the time left, so the push doesn't overshoot: 0.12 s in steps of 0.05
  // runs 0.05, 0.05, 0.02.
  const float dt = std::min(Time::deltaTime(), pushLeft_);
  pushLeft_ -= dt;
  Vector3 step = pushVelocity_ * dt;
  const float len = Magnitude(step);
  const Vector3 at = transform()->position();
  if (len < 1e-6f) return;
  if (world().FindSubsystem<PhysicsWorld>()) {
    // Knee height, so the ground itself is not in the way. Against a wall (or another
    // fighter) the push ends a little short of it.
    Physics::RaycastAll(at + Vector3(0, 0.5f, 0), step, wallHits_, len + kWallMargin);
    float room = len;
    // The ray reaches past the step by the margin, so a wall is noticed before the victim is too
    // close. For a step of 0.06 m and a wall at 0.38 m, room is 0.03 m: the step is halved and the
    // push ends. Nearer than 0.35 m, room is 0 and the victim stays put. Its own colliders don't
    // count.
    for (const RaycastHit& h : wallHits_)
      if (h.transform && !h.transform->IsChildOf(transform()))
        room = std::min(room, std::max(0.0f, h.distance - kWallMargin));
    if (room < len) {
      pushLeft_ = 0;
      step *= room / len;
    }
  }
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (rb && !rb->isKinematic)
    rb->SetPosition(rb->position() + step);
  else
    transform()->SetPosition(at + step);
}

void HitFeedback::Burst(const AssetRef<AudioClip>& sound) {
  if (burstCount <= 0 && !sound) return;
  // Its own object, so the sparks and the sound outlive a victim that is removed at once.
  GameObject* go = world().CreateObject("HitBurst");
  go->transform()->SetPosition(transform()->position() + Vector3(0, burstHeight, 0));
  go->transform()->SetRotation(Euler(-90, 0, 0));  // the cone opens upward
  // The object lasts as long as the longer of sparks and sound, plus 0.1 s: a 1.2 s sound keeps it
  // for 1.3 s, sparks alone for 0.65 s.
  float life = burstCount > 0 ? kBurstLifetime : 0;
  if (sound) {
    AddVoice(*go)->PlayOneShot(sound, volume);
    life = std::max(life, sound->length());
  }
  world().Destroy(go, life + 0.1f);
  if (burstCount <= 0) return;
  auto* ps = go->AddComponent<ParticleSystem>();
  // Stopped and with emission off, the system gives no sparks of its own; they all come from the
  // single Emit at the end, after the settings they start with are in place.
  ps->Stop();
  ps->looping = false;
  ps->emissionEnabled = false;
  ps->startLifetime = kBurstLifetime;
  ps->lifetimeVariation = 0.4f;
  ps->startSpeed = 5.5f;
  ps->speedVariation = 0.6f;
  ps->startSize = 0.6f;
  ps->endSize = 0.08f;
  ps->startColor = burstColor;
  ps->endColor = {burstColor.r, burstColor.g * 0.5f, burstColor.b * 0.3f, 0};
  ps->shapeAngle = 75;
  ps->gravityModifier = 1.2f;
  ps->additive = false;  // additive sparks vanish against the pale pavement
  ps->maxParticles = burstCount;
  ps->Emit(burstCount);
}

// Update doesn't run while disabled, so a flash cut short would leave the body glowing; the
// resting glow is restored here. killed_ stays set, so enabling the component again doesn't revive
// it.
void HitFeedback::OnDisable() {
  if (flashLeft_ > 0) ApplyFlash(0);
  flashLeft_ = 0;
  pushLeft_ = 0;
}

void HitFeedback::Describe(TypeInfo<HitFeedback>& t) {
  t.Field("flashColor", &HitFeedback::flashColor)
      .Field("flashTime", &HitFeedback::flashTime)
      .Field("pushDistance", &HitFeedback::pushDistance)
      .Field("killPushDistance", &HitFeedback::killPushDistance)
      .Field("pushTime", &HitFeedback::pushTime)
      .Field("hitSound", &HitFeedback::hitSound)
      .Field("killSound", &HitFeedback::killSound)
      .Field("volume", &HitFeedback::volume)
      .Field("soundBlend", &HitFeedback::soundBlend)
      .Field("soundRange", &HitFeedback::soundRange)
      .Field("burstCount", &HitFeedback::burstCount)
      .Field("burstColor", &HitFeedback::burstColor)
      .Field("burstHeight", &HitFeedback::burstHeight)
      .Method("HitFromFront", &HitFeedback::HitFromFront)
      .Method("KilledFromFront", &HitFeedback::KilledFromFront);
}

}  // namespace sw::kits
