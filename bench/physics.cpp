// Cost of a physics step through the engine (World, components, transforms, events) against raw
// Bullet holding the same bodies. Workloads shared with other engines built on Bullet:
//   spread   1000 cubes on the first 1000 cells of a 32 x 32 grid of 3 m pitch, dropped from
//            1.5 m; they settle and fall asleep
//   stacked  10 x 10 columns at 3 m pitch, 10 cubes high, 1 cm apart
//   rays     spread, plus 100 rays of 30 m a step from a fixed random sequence
// each also with sleeping switched off, and spread with 2000 and 4000 cubes for the scaling.
// One row: each side (ours, raw Bullet, and on the scaling rows both again with half the cubes)
// is built, stepped and torn down alone, so no other world shares its caches: 60 warm-up
// steps, then 600 steps timed one by one (thread CPU time); three fresh runs of every side,
// medians over the runs reported. Counters: ours_ms and raw_ms, the mean step; ours_med_ms and
// raw_med_ms, the median step (the settling steps weigh less in it); ratio = ours / raw and
// ratio_med the same for the medians; ratio_asleep the mean over the steps after every raw cube
// fell asleep (the first ~70 timed steps still settle), ours against raw; on the scaling rows
// x_half = ours(N) / ours(N/2) of the mean steps and x_half_med of the medians (raw_x_half the
// same for raw Bullet).
// Every row checks the outcome on both sides and is labelled FAILED when it is wrong: spread
// cubes rest at y = 0.5 over their spawn points, no cube falls through the ground, every stack
// standing in raw Bullet stands in ours (counters ours_standing, raw_standing: of 100), ray
// hit counts agree within 0.1 %.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace sw {
namespace {

constexpr float kDt = 0.02f;
constexpr int kWarmUp = 60;
constexpr int kSteps = 600;
constexpr int kRuns = 3;
constexpr float kPitch = 3;       // [m]
constexpr float kGravity = 9.8f;  // [m/s^2]
constexpr float kFriction = 1;
constexpr float kDamping = 0.1f;  // Bullet's linear and angular damping
constexpr int kRays = 100;        // a step
constexpr float kRayLength = 30;  // [m]
constexpr int kColumns = 10, kStackHeight = 10;

enum class Layout { Spread, Stacked };

struct Workload {
  const char* name;
  Layout layout;
  bool rays;
  bool sleeping;
  int cubes;
  bool scaling = false;  // also steps half as many cubes alongside, for cost(N) / cost(N / 2)
};

int GridSide(int cubes) {
  return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cubes))));
}

// Cube i where it starts, and for spread cubes where it comes to rest.
Vector3 Spawn(const Workload& w, int i) {
  if (w.layout == Layout::Stacked) {
    const int column = i / kStackHeight, k = i % kStackHeight;
    const float half = (kColumns - 1) * 0.5f;
    return {(column % kColumns - half) * kPitch, 0.51f + 1.01f * k,
            (column / kColumns - half) * kPitch};
  }
  const int side = GridSide(w.cubes);
  const float half = (side - 1) * 0.5f;
  return {(i % side - half) * kPitch, 1.5f, (i / side - half) * kPitch};
}

// The 32-bit generator both sides draw their rays from, in the same order.
struct Lcg {
  uint32_t s = 12345;
  float Next(float lo, float hi) {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(lo + (hi - lo) * (s * (1.0 / 4294967296.0)));
  }
};

struct Ray {
  Vector3 origin, direction;
};

Ray NextRay(Lcg& g) {
  Ray r;
  r.origin.x = g.Next(-48, 48);
  r.origin.y = g.Next(1.5f, 6.5f);
  r.origin.z = g.Next(-48, 48);
  const float dy = g.Next(-1, 1);
  const float phi = g.Next(0, 6.2831853f);
  const float flat = std::sqrt(std::max(0.0f, 1 - dy * dy));
  r.direction = {flat * std::cos(phi), dy, flat * std::sin(phi)};
  return r;
}

// The engine's drag for a given Bullet damping at the bench's step.
float DragFor(float damping) {
  return (1.0f - std::pow(1.0f - damping, kDt)) / kDt;
}

class RayCaster : public Behaviour {
 public:
  void FixedUpdate() override {
    for (int i = 0; i < kRays; ++i) {
      const Ray r = NextRay(lcg);
      RaycastHit hit;
      hits += Physics::Raycast(r.origin, r.direction, hit, kRayLength);
    }
  }
  Lcg lcg;
  int64_t hits = 0;
  static void Describe(TypeInfo<RayCaster>&) {}
};

struct EngineScene {
  explicit EngineScene(const Workload& w) {
    RegisterPhysicsTypes();
    TypeRegistry::Get().Register<RayCaster, Behaviour>("RayCaster");
    world.MakeCurrent();
    auto* settings = world.CreateObject("physics")->AddComponent<PhysicsSettings>();
    settings->gravity = {0, -kGravity, 0};
    settings->sleeping = w.sleeping;
    auto material = std::make_shared<PhysicsMaterial>();
    material->dynamicFriction = material->staticFriction = kFriction;
    material->bounciness = 0;
    settings->defaultMaterial = material;
    GameObject* ground = world.CreateObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    for (int i = 0; i < w.cubes; ++i) {
      GameObject* go = world.CreateObject("cube");
      go->transform()->SetPosition(Spawn(w, i));
      go->AddComponent<BoxCollider>();
      auto* rb = go->AddComponent<Rigidbody>();
      rb->drag = rb->angularDrag = DragFor(kDamping);
      cubes.push_back(go->transform());
    }
    if (w.rays) caster = world.CreateObject("rays")->AddComponent<RayCaster>();
  }
  void Step() { world.Step(kDt); }
  void ResetHits() {
    if (caster) caster->hits = 0;
  }
  Vector3 Position(int i) const { return cubes[i]->position(); }
  int64_t rayHits() const { return caster ? caster->hits : 0; }

  World world;
  std::vector<Transform*> cubes;
  RayCaster* caster = nullptr;
};

struct RawScene {
  explicit RawScene(const Workload& w) : rays(w.rays) {
    dyn.setGravity(btVector3(0, -kGravity, 0));
    // Static and sleeping bodies keep their boxes, as in the engine.
    dyn.setForceUpdateAllAabbs(false);
    btRigidBody::btRigidBodyConstructionInfo floor(0, nullptr, &groundShape);
    floor.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
    floor.m_friction = kFriction;
    floor.m_restitution = 0;
    ground = std::make_unique<btRigidBody>(floor);
    dyn.addRigidBody(ground.get());  // static: Bullet puts it to sleep
    btVector3 inertia(0, 0, 0);
    cubeShape.calculateLocalInertia(1, inertia);
    for (int i = 0; i < w.cubes; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &cubeShape, inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBt(Spawn(w, i)));
      info.m_friction = kFriction;
      info.m_restitution = 0;
      info.m_linearDamping = info.m_angularDamping = kDamping;
      auto body = std::make_unique<btRigidBody>(info);
      if (!w.sleeping) body->forceActivationState(DISABLE_DEACTIVATION);
      dyn.addRigidBody(body.get());
      bodies.push_back(std::move(body));
    }
  }
  ~RawScene() {
    for (auto& b : bodies) dyn.removeRigidBody(b.get());
    dyn.removeRigidBody(ground.get());
  }
  static btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
  void Step() {
    if (rays) {
      for (int i = 0; i < kRays; ++i) {
        const Ray r = NextRay(lcg);
        const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.direction * kRayLength);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        dyn.rayTest(from, to, cb);
        hits += cb.hasHit();
      }
    }
    dyn.stepSimulation(kDt, 0, kDt);
  }
  void ResetHits() { hits = 0; }
  int64_t rayHits() const { return hits; }
  bool AllAsleep() const {
    for (const auto& b : bodies)
      if (b->isActive()) return false;
    return true;
  }
  Vector3 Position(int i) const {
    const btVector3& p = bodies[i]->getWorldTransform().getOrigin();
    return {p.x(), p.y(), p.z()};
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(100, 0.5f, 100)};
  std::unique_ptr<btRigidBody> ground;
  btBoxShape cubeShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  bool rays;
  Lcg lcg;
  int64_t hits = 0;
};

// Columns of a stacked scene still standing: each cube at its level, its centre over the cube
// below (a column may walk a little as a whole while it jitters awake).
template <class Scene>
int StandingColumns(const Scene& s) {
  int standing = 0;
  for (int column = 0; column < kColumns * kColumns; ++column) {
    bool ok = true;
    for (int k = 0; k < kStackHeight && ok; ++k) {
      const int i = column * kStackHeight + k;
      const Vector3 p = s.Position(i);
      ok = std::abs(p.y - (0.5f + k)) < 0.1f;
      if (k > 0) {
        const Vector3 below = s.Position(i - 1);
        ok = ok && std::hypot(p.x - below.x, p.z - below.z) < 0.5f;
      }
    }
    standing += ok;
  }
  return standing;
}

// Empty when the cubes ended where the workload says they must.
template <class Scene>
std::string Check(const Workload& w, const Scene& s, const char* side) {
  for (int i = 0; i < w.cubes; ++i) {
    const Vector3 p = s.Position(i), start = Spawn(w, i);
    bool ok = p.y > 0;  // not through the ground
    if (w.layout == Layout::Spread)
      ok = ok && std::abs(p.y - 0.5f) < 0.01f && std::hypot(p.x - start.x, p.z - start.z) < 0.01f;
    if (!ok)
      return std::string(side) + ": cube " + std::to_string(i) + " at (" + std::to_string(p.x) +
             ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ") ";
  }
  return {};
}

// CPU time of this thread: time the core spent elsewhere (the machine is shared) is not counted
// against whichever side happened to be running.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// What one side's run measured.
struct Timing {
  double meanMs = 0, medianMs = 0;
  std::vector<char> asleep;  // per timed step: every cube asleep after it (raw Bullet only)
  double asleepSeconds = 0;  // over the steps in which every raw cube was asleep
  int standing = 0;          // stacks still standing
  int64_t hits = 0;          // rays that struck
  std::string error;
};

// Builds one side's scene, steps it alone and checks it.
template <class Scene>
Timing RunSide(const Workload& w, const char* side, const std::vector<char>* asleepSteps) {
  Scene scene(w);
  Timing t;
  std::vector<double> steps;
  steps.reserve(kSteps);
  double total = 0;
  for (int step = 0; step < kWarmUp + kSteps; ++step) {
    if (step == kWarmUp) scene.ResetHits();
    const double t0 = ThreadSeconds();
    scene.Step();
    const double took = ThreadSeconds() - t0;
    if (step < kWarmUp) continue;
    steps.push_back(took);
    total += took;
    bool asleep = false;
    if constexpr (requires { scene.AllAsleep(); }) {
      asleep = w.sleeping && scene.AllAsleep();
      t.asleep.push_back(asleep);
    } else if (asleepSteps) {
      const size_t k = steps.size() - 1;
      asleep = k < asleepSteps->size() && (*asleepSteps)[k];
    }
    if (asleep) t.asleepSeconds += took;
  }
  t.meanMs = total / kSteps * 1e3;
  t.medianMs = Median(steps) * 1e3;
  t.error = Check(w, scene, side);
  if (w.layout == Layout::Stacked) t.standing = StandingColumns(scene);
  t.hits = scene.rayHits();
  return t;
}

void RunRow(benchmark::State& state, Workload w) {
  std::vector<double> ours, raw, oursMed, rawMed, asleep, oursStanding, rawStanding, xHalf,
      xHalfMed, rawXHalf;
  std::string error;
  Workload half = w;
  half.cubes = w.cubes / 2;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      // Raw first: ours is timed over the same steps in which every raw cube slept.
      const Timing b = RunSide<RawScene>(w, "raw", nullptr);
      const Timing a = RunSide<EngineScene>(w, "ours", &b.asleep);
      if (b.asleepSeconds > 0) asleep.push_back(a.asleepSeconds / b.asleepSeconds);
      ours.push_back(a.meanMs);
      raw.push_back(b.meanMs);
      oursMed.push_back(a.medianMs);
      rawMed.push_back(b.medianMs);
      if (error.empty()) error = a.error + b.error;
      if (w.scaling) {
        const Timing ha = RunSide<EngineScene>(half, "ours (half)", nullptr);
        const Timing hb = RunSide<RawScene>(half, "raw (half)", nullptr);
        xHalf.push_back(a.meanMs / ha.meanMs);
        xHalfMed.push_back(a.medianMs / ha.medianMs);
        rawXHalf.push_back(b.meanMs / hb.meanMs);
        if (error.empty()) error = ha.error + hb.error;
      }
      if (w.layout == Layout::Stacked) {
        // Whatever stands in raw Bullet must stand in ours.
        oursStanding.push_back(a.standing);
        rawStanding.push_back(b.standing);
        if (error.empty() && a.standing < b.standing) error = "fewer stacks stand in ours";
      }
      if (error.empty() &&
          std::abs(static_cast<double>(a.hits - b.hits)) > 0.001 * static_cast<double>(b.hits))
        error =
            "ray hits differ: ours " + std::to_string(a.hits) + ", raw " + std::to_string(b.hits);
    }
    const double o = Median(ours), r = Median(raw);
    state.SetIterationTime(o * 1e-3);
    state.counters["ours_ms"] = o;
    state.counters["raw_ms"] = r;
    state.counters["ratio"] = o / r;
    state.counters["ours_med_ms"] = Median(oursMed);
    state.counters["raw_med_ms"] = Median(rawMed);
    state.counters["ratio_med"] = Median(oursMed) / Median(rawMed);
    if (asleep.size() == kRuns) state.counters["ratio_asleep"] = Median(asleep);
    if (!rawStanding.empty()) {
      state.counters["ours_standing"] = Median(oursStanding);
      state.counters["raw_standing"] = Median(rawStanding);
    }
    if (!xHalf.empty()) {
      state.counters["x_half"] = Median(xHalf);
      state.counters["x_half_med"] = Median(xHalfMed);
      state.counters["raw_x_half"] = Median(rawXHalf);
    }
  }
  // The figures stand either way; the label says the outcome was wrong.
  if (!error.empty()) state.SetLabel("FAILED " + error);
}

const bool registered = [] {
  const Workload rows[] = {
      {"spread", Layout::Spread, false, true, 1000},
      {"stacked", Layout::Stacked, false, true, 1000},
      {"rays", Layout::Spread, true, true, 1000},
      {"spread_no_sleep", Layout::Spread, false, false, 1000},
      {"stacked_no_sleep", Layout::Stacked, false, false, 1000},
      {"rays_no_sleep", Layout::Spread, true, false, 1000},
      {"spread_2000", Layout::Spread, false, true, 2000, true},
      {"spread_4000", Layout::Spread, false, true, 4000, true},
      {"spread_no_sleep_2000", Layout::Spread, false, false, 2000, true},
      {"spread_no_sleep_4000", Layout::Spread, false, false, 4000, true},
  };
  for (const Workload& w : rows)
    benchmark::RegisterBenchmark((std::string("physics/") + w.name).c_str(), RunRow, w)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace sw
