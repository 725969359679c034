/*
 * Emits and moves particles on the CPU. Play starts the emitter's clock, and each Simulate call
 * first ages and moves the living particles, then emits by rate and by timed bursts through
 * EmitOne. Two limits hold there: the emitter's own Capacity and, during Simulate, a budget the
 * caller passes in as room. Particles live in world space, so an emitter that moves leaves them
 * behind.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

void ParticleBurst::Describe(RecordBuilder<ParticleBurst>& r) {
  r.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& t) {
  t.Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("lifetimeVariation", &ParticleSystem::lifetimeVariation)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("speedVariation", &ParticleSystem::speedVariation)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("additive", &ParticleSystem::additive)
      .Field("texture", &ParticleSystem::texture)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Emit", &ParticleSystem::Emit)
      .Method("SetEmission", &ParticleSystem::SetEmission);
}

void ParticleSystem::Awake() {
  // Each emitter draws from its own generator so that effects never shift the game's random
  // sequence; seeded from the slot so that headless runs repeat.
  random_.Seed(0x9e3779b97f4a7c15ull ^ handle().index);
  if (playOnAwake) Play();
}

// Does nothing while already playing, so repeated calls don't restart the clock. After a Stop it
// starts from time 0 and keeps the particles still alive.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  time_ = 0;
  emitCarry_ = 0;
  particles_.reserve(size_t(Capacity()));
}

// Ends emission only; Simulate goes on ageing and moving what is alive.
void ParticleSystem::Stop() {
  playing_ = false;
}
void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  particles_.reserve(size_t(Capacity()));
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (int(particles_.size()) >= Capacity()) return;
  // room_ is set only inside Simulate, so an Emit called from elsewhere is held by Capacity alone.
  if (room_) {
    if (*room_ <= 0) return;
    --*room_;
  }
  const Transform* t = transform();
  // A direction inside the cone around local +z, uniform over the cap's area.
  const float half = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  // Drawing the cosine evenly, not the angle, keeps directions from crowding at the axis. A
  // shapeAngle of 90 covers half a sphere (cosA from 1 down to 0), 180 the whole one, and 0 fires
  // straight along +z.
  const float cosA = 1 - random_.Value() * (1 - std::cos(half));
  const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
  const float phi = random_.Value() * 6.2831853f;
  const Vector3 localDir{sinA * std::cos(phi), sinA * std::sin(phi), cosA};
  Vector3 localPos{0, 0, 0};
  if (shapeRadius > 0) {
    const Vector2 c = random_.InsideUnitCircle() * shapeRadius;
    localPos = {c.x, c.y, 0};
  }
  const Quaternion rot = t->rotation();
  Particle p;
  p.position = t->position() + rot * localPos;
  // Variation only slows: startSpeed 10, speedVariation 0.4 and a draw of 0.5 give 8. Lifetime
  // below works alike, with a floor that keeps it above zero.
  const float speed = startSpeed * (1 - speedVariation * random_.Value());
  p.velocity = rot * localDir * speed;
  p.lifetime = std::max(1e-3f, startLifetime * (1 - lifetimeVariation * random_.Value()));
  p.size = startSize;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt, int& room) {
  if (dt <= 0) return;
  const int before = int(particles_.size());
  // Age and move the living ones; the dead are replaced by the last (order does not matter
  // for additive sprites, and alpha ones are few).
  const Vector3 g{0, -9.81f * gravityModifier, 0};
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays put, so the particle moved into this slot is aged in the next pass.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    ++i;
  }
  // Deaths go back to the shared budget before emission, and also when stopped, so this emitter
  // can refill its own losses in the same step.
  room += before - int(particles_.size());
  if (!playing_) return;
  room_ = &room;

  const float previous = time_;
  time_ += dt;
  if (emissionEnabled) {
    // The fraction carries over between steps: at 50 per second and 1/60 s steps the sum is 0.83
    // (none emitted), then 1.67 (one, 0.67 kept), then 1.5 (one, 0.5 kept).
    emitCarry_ += emissionRate * dt;
    const int n = int(emitCarry_);
    emitCarry_ -= float(n);
    for (int i = 0; i < n; ++i) EmitOne();
    // The window includes its start and excludes its end, so a burst at 0 fires in the first step
    // after Play and one on a step boundary fires once.
    for (const ParticleBurst& b : bursts)
      if (b.time >= previous && b.time < time_) Emit(b.count);
  }
  if (time_ >= duration) {
    if (looping) {
      // Keeps the overshoot so cycles don't drift: with duration 5, 5.01 becomes 0.01. The floor
      // avoids a division by zero.
      time_ = std::fmod(time_, std::max(duration, 1e-3f));
      // Bursts at the start of the new cycle.
      if (emissionEnabled)
        for (const ParticleBurst& b : bursts)
          if (b.time < time_) Emit(b.count);
    } else {
      playing_ = false;
    }
  }
  // The budget belongs to the caller, so the pointer must not outlive this call.
  room_ = nullptr;
}

}  // namespace sw
