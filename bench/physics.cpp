// Cost of a physics step through the engine (World, components, transforms, events) against
// raw Bullet holding the same bodies, stepped side by side in one run. 1000 boxes, stacked in
// columns or spread over the ground, and 100 projectiles casting one ray each per step.
// Counters: engine_ms and raw_ms per step, ratio = engine / raw (the engine's overhead).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace sw {
namespace {

constexpr float kDt = 0.02f;
constexpr int kBoxes = 1000;
constexpr int kProjectiles = 100;
constexpr float kShotSpeed = 50;  // [m/s]
constexpr float kFriction = 0.6f;
constexpr float kAngularDrag = 0.05f;

enum Layout { kStacked = 0, kSpread = 1 };

Vector3 BoxPosition(Layout layout, int i) {
  if (layout == kStacked) {  // 100 columns of 10
    const int column = i / 10, level = i % 10;
    return {(column % 10) * 2.0f, 0.5f + level * 1.001f, (column / 10) * 2.0f};
  }
  return {(i % 32) * 2.0f, 0.5f + (i % 7) * 0.8f, (i / 32) * 2.0f};
}

Vector3 ShotStart(int i) {
  return {-30.0f, 0.7f + (i % 10) * 0.9f, (i / 10) * 2.0f + 0.3f};
}

// What the engine would compute for the angular drag, so both sides damp alike.
float Damping(float drag, float dt) {
  return 1.0f - std::pow(1.0f - drag * dt, 1.0f / dt);
}

class Projectile : public Behaviour {
 public:
  void FixedUpdate() override {
    Transform* t = transform();
    const Vector3 p = t->position();
    RaycastHit hit;
    const bool struck = Physics::Raycast(p, vec::right, hit, kShotSpeed * kDt);
    hits += struck;
    const Vector3 next = p + vec::right * (kShotSpeed * kDt);
    t->SetPosition(struck || next.x > 60 ? Vector3(-30, p.y, p.z) : next);
  }
  int hits = 0;
  static void Describe(TypeInfo<Projectile>&) {}
};

struct EngineScene {
  explicit EngineScene(Layout layout) {
    RegisterPhysicsTypes();
    TypeRegistry::Get().Register<Projectile, Behaviour>("Projectile");
    world.MakeCurrent();
    GameObject* ground = world.CreateObject("ground");
    ground->transform()->SetPosition({30, -0.5f, 30});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    for (int i = 0; i < kBoxes; ++i) {
      GameObject* go = world.CreateObject("box");
      go->transform()->SetPosition(BoxPosition(layout, i));
      go->AddComponent<BoxCollider>();
      go->AddComponent<Rigidbody>()->angularDrag = kAngularDrag;
    }
    for (int i = 0; i < kProjectiles; ++i) {
      GameObject* go = world.CreateObject("shot");
      go->transform()->SetPosition(ShotStart(i));
      go->AddComponent<Projectile>();
    }
  }
  void Step() {
    world.MakeCurrent();
    world.Step(kDt);
  }
  World world;
};

struct RawScene {
  explicit RawScene(Layout layout) {
    dyn.setGravity(btVector3(0, -9.81f, 0));
    dyn.setForceUpdateAllAabbs(false);
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(30, -0.5f, 30)));
    ground.setFriction(kFriction);
    dyn.addCollisionObject(&ground);
    btVector3 inertia(0, 0, 0);
    boxShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < kBoxes; ++i) {
      const Vector3 p = BoxPosition(layout, i);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
      info.m_startWorldTransform =
          btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
      info.m_friction = kFriction;
      auto body = std::make_unique<btRigidBody>(info);
      body->setDamping(0, Damping(kAngularDrag, kDt));
      dyn.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
    for (int i = 0; i < kProjectiles; ++i) {
      const Vector3 s = ShotStart(i);
      shots.emplace_back(s.x, s.y, s.z);
    }
  }
  ~RawScene() {
    for (auto& b : bodies) dyn.removeRigidBody(b.get());
    dyn.removeCollisionObject(&ground);
  }
  void Step() {
    for (btVector3& s : shots) {
      const btVector3 to = s + btVector3(kShotSpeed * kDt, 0, 0);
      btCollisionWorld::ClosestRayResultCallback cb(s, to);
      dyn.rayTest(s, to, cb);
      s = cb.hasHit() || to.x() > 60 ? btVector3(-30, s.y(), s.z()) : to;
    }
    dyn.stepSimulation(kDt, 0, kDt);
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  btCollisionObject ground;
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btVector3> shots;
};

void BM_PhysicsStep(benchmark::State& state) {
  const auto layout = static_cast<Layout>(state.range(0));
  EngineScene engine(layout);
  RawScene raw(layout);
  engine.Step();  // builds the Bullet side of every collider
  raw.Step();
  using Clock = std::chrono::steady_clock;
  double engineSeconds = 0, rawSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    engine.Step();
    const auto t1 = Clock::now();
    raw.Step();
    const auto t2 = Clock::now();
    const double e = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += e;
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engineSeconds / n * 1e3;
  state.counters["raw_ms"] = rawSeconds / n * 1e3;
  state.counters["ratio"] = rawSeconds > 0 ? engineSeconds / rawSeconds : 0;
  state.SetLabel(layout == kStacked ? "stacked" : "spread");
}
// 250 steps = 5 s of game time from the drop; both sides see the same stretch, sleep included.
BENCHMARK(BM_PhysicsStep)
    ->Arg(kStacked)
    ->Arg(kSpread)
    ->Iterations(250)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The first second only, while everything is awake and falling or settling.
BENCHMARK(BM_PhysicsStep)
    ->Name("BM_PhysicsStepAwake")
    ->Arg(kStacked)
    ->Arg(kSpread)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sw
