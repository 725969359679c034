// A CPU-simulated emitter of camera-facing sprites (muzzle fire, smoke, sparks, rain, splashes).
// Particles are simulated in game time, so a paused game holds them; storage is sized once
// from maxParticles and never grows while running.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace sw {

struct ParticleBurst {
  float time = 0;  // [s] into each cycle
  int count = 10;
  static void Describe(RecordBuilder<ParticleBurst>& r);
};

struct Particle {
  Vector3 position;    // world space
  Vector3 velocity;    // [m/s]
  float age = 0;       // [s]
  float lifetime = 1;  // [s]
  float size = 1;      // [m]
};

class ParticleSystem : public Listed<ParticleSystem, Renderer, &Renderer::particleSystems> {
 public:
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;           // [s] one cycle; bursts repeat every cycle when looping
  bool emissionEnabled = true;  // off: no new particles, the living ones fade out
  float emissionRate = 10;      // [1/s]
  std::vector<ParticleBurst> bursts;
  float startLifetime = 2;      // [s]
  float lifetimeVariation = 0;  // [0, 1] fraction of startLifetime taken off at random
  float startSpeed = 5;         // [m/s]
  float speedVariation = 0;     // [0, 1] fraction of startSpeed taken off at random
  float startSize = 1;          // [m]
  float endSize = -1;           // [m] size at the end of life; negative: stays startSize
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};  // colour at the end of life (fades out by default)
  float shapeAngle = 25;       // [deg] half-angle of the emission cone around +z
  float shapeRadius = 0;       // [m] radius of the cone's base
  float gravityModifier = 0;   // times the world's gravity (9.81 m/s^2 down)
  int maxParticles = 1000;     // at most kMaxParticles
  // Far more than any effect shows; the storage for them is taken when the system plays.
  static constexpr int kMaxParticles = 1 << 16;
  bool additive = true;       // adds light; off: alpha-blended
  AssetRef<Texture> texture;  // none: "soft_particle"

  void Play();
  void Stop();   // emission ends; the living particles finish their lives
  void Clear();  // removes the living particles
  void Emit(int count);
  void SetEmission(bool on) { emissionEnabled = on; }
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emissionEnabled; }
  bool IsAlive() const { return isPlaying() || !particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // Advances the simulation by dt seconds of game time (the renderer calls it each frame).
  // room: how many more particles every system together may hold; what this one frees and
  // emits is counted in it, and it emits none once it is 0.
  void Simulate(float dt, int& room);
  void Simulate(float dt) {
    int unlimited = kMaxParticles;
    Simulate(dt, unlimited);
  }

  void Awake() override;
  static void Describe(TypeInfo<ParticleSystem>& t);

 private:
  int Capacity() const { return std::clamp(maxParticles, 0, kMaxParticles); }
  void EmitOne();
  std::vector<Particle> particles_;
  int* room_ = nullptr;  // during Simulate: the particles the world still has room for
  Random random_;
  float time_ = 0;       // [s] into the current cycle
  float emitCarry_ = 0;  // fraction of a particle owed from previous frames
  bool playing_ = false;
};

}  // namespace sw
