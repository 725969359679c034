/*
 * Steps a world at a fixed sixtieth of a second and compares live particle counts, positions and
 * velocities with values worked out from the emitter's settings. The tests share one emitter
 * making 50 particles a second that live for one second, so a count can be predicted from the time
 * run. Each test changes the settings it needs before running, and bursts asked for directly show
 * up in the count without a step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace sw {
namespace {

class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    world.MakeCurrent();
    ps = world.CreateObject("Emitter")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;
    ps->startLifetime = 1;
    ps->startSpeed = 2;
  }
  void Run(float seconds) {
    // Rounding keeps a product just under a whole number from losing a frame: 0.55 s runs 33
    // steps.
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) world.Step(1.0f / 60);
  }
  World world;
  ParticleSystem* ps = nullptr;
};

TEST_F(Particles, EmitAtTheRateAndDieAfterTheirLifetime) {
  Run(0.5f);
  EXPECT_NEAR(ps->particleCount(), 25, 1);
  Run(1.5f);  // births and deaths balance after one lifetime
  EXPECT_NEAR(ps->particleCount(), 50, 1);
  for (const Particle& p : ps->particles()) EXPECT_LT(p.age, 1.0f);

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  Run(0.5f);
  // Only particles born in the last half second before the stop are still under one second old: 50
  // * 0.5 = 25.
  EXPECT_NEAR(ps->particleCount(), 25, 2);
  Run(0.55f);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, EmissionSwitchAndBurstsAndCap) {
  ps->SetEmission(false);
  Run(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 10);
  ps->maxParticles = 12;
  // Ten are alive already, so the cap of 12 leaves room for two.
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 12);
  // A scene's absurd cap takes no more storage than the largest one allowed.
  ps->maxParticles = std::numeric_limits<int>::max();
  ps->Emit(ParticleSystem::kMaxParticles);
  EXPECT_EQ(ps->particleCount(), ParticleSystem::kMaxParticles);
}

// Every system together holds at most the renderer's budget; the room comes back as they die.
TEST_F(Particles, EverySystemTogetherStaysWithinTheBudget) {
  ps->SetEmission(false);
  std::vector<ParticleSystem*> blasts;
  // Twelve bursts of 1000 ask for 12000 particles, and no single system's cap holds them back.
  for (int i = 0; i < 12; ++i) {
    auto* b = world.CreateObject("Blast")->AddComponent<ParticleSystem>();
    b->looping = false;
    b->duration = 0.1f;
    b->emissionRate = 0;
    b->startLifetime = 0.5f;
    b->maxParticles = 1000;
    b->bursts = {{0, 1000}};
    blasts.push_back(b);
  }
  auto total = [&] {
    int n = 0;
    for (const ParticleSystem* b : blasts) n += b->particleCount();
    return n;
  };
  // Shorter than the 0.5 s lifetime, so no deaths blur the total.
  Run(0.1f);
  EXPECT_EQ(total(), Renderer::kParticleBudget);
  Run(0.5f);
  EXPECT_EQ(total(), 0);
  ps->SetEmission(true);
  Run(0.5f);
  EXPECT_NEAR(ps->particleCount(), 25, 1);
}

TEST_F(Particles, MoveWithGravityAndHoldWhenTimeStops) {
  ps->SetEmission(false);
  // With no spread, the start speed goes wholly along z and gravity shows in y alone.
  ps->shapeAngle = 0;
  ps->gravityModifier = 1;
  ps->Emit(1);
  const Vector3 start = ps->particles()[0].position;
  Run(0.5f);
  const Particle p = ps->particles()[0];
  EXPECT_NEAR(p.position.z - start.z, 1.0f, 0.02f);  // 2 m/s forward for 0.5 s
  EXPECT_LT(p.velocity.y, -4.5f);
  Time::SetTimeScale(0);
  Run(0.5f);
  EXPECT_EQ(ps->particles()[0].position, p.position);
  Time::SetTimeScale(1);
}

TEST_F(Particles, OneShotSystemStopsAfterItsDuration) {
  ps->looping = false;
  ps->duration = 0.5f;
  ps->bursts = {{0, 5}};
  ps->Stop();
  ps->Play();
  Run(0.25f);
  EXPECT_TRUE(ps->isPlaying());
  // The burst gives 5 and the rate 50 * 0.25 = 12.5.
  EXPECT_NEAR(ps->particleCount(), 5 + 12, 1);
  Run(0.5f);
  EXPECT_FALSE(ps->isPlaying());
  // Emission has ended by 0.75 s, so from here the count may only hold or fall.
  const int left = ps->particleCount();
  Run(0.1f);
  EXPECT_LE(ps->particleCount(), left);
}

}  // namespace
}  // namespace sw
