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
//
// rounds_N: the enemy's cannon rounds. N spheres of 0.25 m and 0.5 kg, without gravity or drag,
// fly straight at 250 m/s over the strait and the island (x within 400 m, y 40 to 160 m, z
// within 500 m, headings within 20 degrees of level), drawn from one seeded sequence that every
// side takes in the same order. Each flies 150 steps (3 s) and is then removed and a new one
// added; the first rounds' lives are staggered, so about N / 150 are replaced every step. Only
// a large static box lies far below, out of their reach. Three sides: ours (a Rigidbody and a
// SphereCollider, instantiated from one template, pushed once by SetVelocity, destroyed through
// the World at the end of its last frame); raw, stock Bullet with one shared sphere shape; and
// raw_tuned, Bullet with the settings our engine gives it (pairs found once a step, no
// continuous pass, no predictive contacts, no gyroscopic term for spheres), which is what
// Bullet itself costs here at its best. Timed as the rows above. Counters: ours_ms, raw_ms,
// tuned_ms (mean step) and *_med_ms (median step); ratio = ours / raw and ratio_tuned = ours /
// raw_tuned, of the means, ratio_med and ratio_tuned_med of the medians; on rounds_4000 and
// rounds_8000 x_half, x_half_med, raw_x_half and tuned_x_half, each side's cost(N) / cost(N/2).
// Checked on every side: each live round is where its straight flight puts it (within 5 cm)
// with its launch velocity, bar the few whose straight paths came within touching distance of
// another's, which may have struck (as many must be off their lines on every side), and the
// world holds the rounds and the ground and nothing else.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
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

// ---------------------------------------------------------------------------------------------
// Rounds: the enemy's cannon rounds, small spheres flying straight for three seconds each, then
// destroyed and replaced by new ones.

constexpr int kRoundLife = 150;  // steps: 3 s
constexpr int kRoundSteps = kWarmUp + kSteps;
constexpr float kRoundSpeed = 250;      // [m/s]
constexpr float kRoundRadius = 0.25f;   // [m]
constexpr float kRoundMass = 0.5f;      // [kg]
constexpr float kGroundDepth = -1000;   // [m] far below anything a round reaches
constexpr float kGroundSize = 4000;     // [m]
constexpr double kOnCourse = 0.05;      // [m] a straight flight's rounding over a life
constexpr float kSameVelocity = 1e-3f;  // [m/s]
constexpr float kNearReach = 2 * kRoundRadius + 0.1f;  // [m]

struct Flight {
  int slot = 0;
  int launched = 0;  // the step it first flies in
  Vector3 from, velocity;
  Quaternion rotation;
  bool near = false;  // flying straight, it comes within touching distance of another round
};

// Every round of a run, the same for every side: N slots, each holding one round at a time.
// Slot i's first round flies kRoundLife - i % kRoundLife steps (a whole life when that is 0),
// so the slots come round in turn, about N / kRoundLife of them a step.
struct Schedule {
  explicit Schedule(int rounds) : slots(rounds) {
    Lcg lcg{7919u};
    for (int step = 0; step <= kRoundSteps; ++step) {
      firstAt.push_back(static_cast<int>(flights.size()));
      if (step == 0) {
        for (int i = 0; i < slots; ++i) flights.push_back(Launch(lcg, i, 0));
      } else {
        for (int i = (kRoundLife - step % kRoundLife) % kRoundLife; i < slots; i += kRoundLife)
          flights.push_back(Launch(lcg, i, step));
      }
    }
    firstAt.push_back(static_cast<int>(flights.size()));
    MarkNear();
  }

  // Over the strait and the island, heading anywhere within 20 degrees of level.
  static Flight Launch(Lcg& lcg, int slot, int step) {
    Flight f;
    f.slot = slot;
    f.launched = step;
    f.from.x = lcg.Next(-400, 400);
    f.from.y = lcg.Next(40, 160);
    f.from.z = lcg.Next(-500, 500);
    const float pitch = lcg.Next(-20, 20), yaw = lcg.Next(0, 360);
    f.rotation = Euler(pitch, yaw, 0);
    f.velocity = f.rotation * vec::forward * kRoundSpeed;
    return f;
  }

  // Where the flight is when the given step begins (it took its first before `launched` ended).
  static Vector3 Straight(const Flight& f, int step) {
    return f.from + f.velocity * (kDt * static_cast<float>(step - f.launched));
  }

  // Rounds do strike one another now and then; those two may leave their lines. Found by
  // flying every round straight and looking, at each step, for pairs closer than touching
  // (sorted along x, so that each round is held against its few neighbours only).
  void MarkNear() {
    std::vector<int> flying(slots);
    std::vector<std::pair<float, int>> xs(slots);
    std::vector<Vector3> at(slots);
    for (int step = 0; step < kRoundSteps; ++step) {
      for (int k = firstAt[step]; k < firstAt[step + 1]; ++k) flying[flights[k].slot] = k;
      for (int i = 0; i < slots; ++i) {
        at[i] = Straight(flights[flying[i]], step);
        xs[i] = {at[i].x, i};
      }
      std::sort(xs.begin(), xs.end());
      for (size_t a = 0; a < xs.size(); ++a)
        for (size_t b = a + 1; b < xs.size() && xs[b].first - xs[a].first < kNearReach; ++b) {
          const int i = xs[a].second, j = xs[b].second;
          if (glm::length(at[i] - at[j]) < kNearReach)
            flights[flying[i]].near = flights[flying[j]].near = true;
        }
    }
  }

  // The flights launched just before the given step.
  template <class F>
  void ForEachLaunch(int step, F&& f) const {
    if (step > kRoundSteps) return;
    for (int k = firstAt[step]; k < firstAt[step + 1]; ++k) f(k, flights[k]);
  }

  int slots;
  std::vector<Flight> flights;  // in launch order
  std::vector<int> firstAt;     // by step: the first flight launched before it
};

struct EngineRounds {
  explicit EngineRounds(const Schedule& s) : schedule(s), live(s.slots), flightOf(s.slots) {
    RegisterPhysicsTypes();
    world.MakeCurrent();
    GameObject* ground = world.CreateObject("ground");
    ground->transform()->SetPosition({0, kGroundDepth, 0});
    ground->AddComponent<BoxCollider>()->size = {kGroundSize, 1, kGroundSize};
    round = world.CreateTemplate("round");
    auto* rb = round->AddComponent<Rigidbody>();
    rb->mass = kRoundMass;
    rb->useGravity = false;
    rb->drag = rb->angularDrag = 0;
    round->AddComponent<SphereCollider>()->radius = kRoundRadius;
    Launch(0);
  }
  void Launch(int at) {
    schedule.ForEachLaunch(at, [&](int k, const Flight& f) {
      GameObject* go = world.Instantiate(*round, f.from, f.rotation);
      go->GetComponent<Rigidbody>()->SetVelocity(f.velocity);
      live[f.slot] = go;
      flightOf[f.slot] = k;
    });
  }
  void Step() {
    // A round's last step: destroyed at the end of this frame, as the game's rounds go, and
    // replaced at the start of the next.
    schedule.ForEachLaunch(step + 1, [&](int, const Flight& f) {
      world.Destroy(live[f.slot]);
      live[f.slot] = nullptr;
    });
    if (step > 0) Launch(step);
    world.Step(kDt);
    ++step;
  }
  const GameObject* Round(int slot) const { return live[slot]; }
  Vector3 Position(int slot) const { return live[slot]->transform()->position(); }
  Vector3 Velocity(int slot) const { return live[slot]->GetComponent<Rigidbody>()->velocity(); }
  size_t bodies() { return PhysicsWorld::Of(world).bodyCount(); }

  const Schedule& schedule;
  World world;
  GameObject* round = nullptr;
  std::vector<GameObject*> live;  // by slot
  std::vector<int> flightOf;      // by slot
  int step = 0;
};

// Bullet as our engine sets it up: pairs found once a step, no continuous pass, no predictive
// contacts.
class TunedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar) override {}
};

btVector3 BtVector(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
Vector3 FromBtVector(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

// Raw Bullet as it comes (Tuned false) or with our engine's settings (Tuned true).
template <bool Tuned>
struct RawRounds {
  using Dynamics = std::conditional_t<Tuned, TunedDynamicsWorld, btDiscreteDynamicsWorld>;

  explicit RawRounds(const Schedule& s) : schedule(s), live(s.slots), flightOf(s.slots) {
    dyn.setGravity(btVector3(0, 0, 0));
    if constexpr (Tuned) {
      broadphase.m_deferedcollide = true;
      dyn.getDispatchInfo().m_useContinuous = false;
      dyn.setForceUpdateAllAabbs(false);
    }
    btRigidBody::btRigidBodyConstructionInfo floor(0, nullptr, &groundShape);
    floor.m_startWorldTransform =
        btTransform(btQuaternion::getIdentity(), btVector3(0, kGroundDepth, 0));
    ground = std::make_unique<btRigidBody>(floor);
    dyn.addRigidBody(ground.get());
    roundShape.calculateLocalInertia(kRoundMass, inertia);
    Launch(0);
  }
  ~RawRounds() {
    for (auto& b : live)
      if (b) dyn.removeRigidBody(b.get());
    dyn.removeRigidBody(ground.get());
  }
  void Launch(int at) {
    schedule.ForEachLaunch(at, [&](int k, const Flight& f) {
      std::unique_ptr<btRigidBody>& body = live[f.slot];
      if (body) dyn.removeRigidBody(body.get());
      btRigidBody::btRigidBodyConstructionInfo info(kRoundMass, nullptr, &roundShape, inertia);
      const btQuaternion q(f.rotation.x, f.rotation.y, f.rotation.z, f.rotation.w);
      info.m_startWorldTransform = btTransform(q, BtVector(f.from));
      body = std::make_unique<btRigidBody>(info);
      // A sphere turns alike about every axis: no gyroscopic torque to work out.
      if constexpr (Tuned)
        body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
      body->setLinearVelocity(BtVector(f.velocity));
      dyn.addRigidBody(body.get());
      flightOf[f.slot] = k;
    });
  }
  void Step() {
    if (step > 0) Launch(step);
    dyn.stepSimulation(kDt, 0, kDt);
    ++step;
  }
  const btRigidBody* Round(int slot) const { return live[slot].get(); }
  Vector3 Position(int slot) const {
    return FromBtVector(live[slot]->getWorldTransform().getOrigin());
  }
  Vector3 Velocity(int slot) const { return FromBtVector(live[slot]->getLinearVelocity()); }
  size_t bodies() const { return static_cast<size_t>(dyn.getNumCollisionObjects()); }

  const Schedule& schedule;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  Dynamics dyn{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(kGroundSize / 2, 0.5f, kGroundSize / 2)};
  std::unique_ptr<btRigidBody> ground;
  btSphereShape roundShape{kRoundRadius};
  btVector3 inertia{0, 0, 0};
  std::vector<std::unique_ptr<btRigidBody>> live;  // by slot
  std::vector<int> flightOf;                       // by slot
  int step = 0;
};

// Empty when every live round is where its straight flight puts it, with the velocity it was
// launched at, bar those that came near another (counted in struck when off their lines), and
// the world holds the rounds and the ground, nothing more.
template <class Scene>
std::string CheckRounds(const Schedule& schedule, Scene& s, const char* side, int& struck) {
  auto at = [](const Vector3& p) {
    return " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
  };
  size_t live = 0;
  struck = 0;
  std::string error;
  for (int i = 0; i < schedule.slots; ++i) {
    if (!s.Round(i)) continue;
    ++live;
    const Flight& f = schedule.flights[s.flightOf[i]];
    const Vector3 p = s.Position(i);
    const glm::dvec3 expected =
        glm::dvec3(f.from) + glm::dvec3(f.velocity) * (static_cast<double>(kDt) *
                                                       static_cast<double>(s.step - f.launched));
    const bool onCourse = glm::length(glm::dvec3(p) - expected) < kOnCourse &&
                          glm::length(s.Velocity(i) - f.velocity) < kSameVelocity;
    if (onCourse) continue;
    if (f.near) {
      ++struck;
    } else if (error.empty()) {
      error = std::string(side) + ": round " + std::to_string(i) + at(p) + ", its flight" +
              at(Vector3(expected)) + " ";
    }
  }
  // Every slot holds its round, bar those whose rounds ended with the last step and wait for
  // the next (only in ours, which destroys at the end of a frame).
  size_t waiting = 0;
  schedule.ForEachLaunch(s.step, [&](int, const Flight&) { ++waiting; });
  const size_t slots = static_cast<size_t>(schedule.slots);
  if (error.empty() && ((live != slots && live + waiting != slots) || s.bodies() != live + 1))
    error = std::string(side) + ": " + std::to_string(live) + " rounds live, " +
            std::to_string(s.bodies()) + " bodies ";
  return error;
}

struct RoundsTiming {
  double meanMs = 0, medianMs = 0;
  int struck = 0;
  std::string error;
};

template <class Scene>
RoundsTiming RunRounds(const Schedule& schedule, const char* side) {
  Scene scene(schedule);
  RoundsTiming t;
  std::vector<double> steps;
  steps.reserve(kSteps);
  for (int step = 0; step < kRoundSteps; ++step) {
    const double t0 = ThreadSeconds();
    scene.Step();
    const double took = ThreadSeconds() - t0;
    if (step >= kWarmUp) steps.push_back(took);
  }
  double total = 0;
  for (double s : steps) total += s;
  t.meanMs = total / kSteps * 1e3;
  t.medianMs = Median(steps) * 1e3;
  t.error = CheckRounds(schedule, scene, side, t.struck);
  return t;
}

void RunRoundsRow(benchmark::State& state, int rounds, bool scaling) {
  const Schedule schedule(rounds);
  std::unique_ptr<Schedule> half;
  if (scaling) half = std::make_unique<Schedule>(rounds / 2);
  std::vector<double> ours, raw, tuned, oursMed, rawMed, tunedMed, xHalf, xHalfMed, rawXHalf,
      tunedXHalf;
  std::string error;
  auto fail = [&](const std::string& e) {
    if (error.empty()) error = e;
  };
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      const RoundsTiming b = RunRounds<RawRounds<false>>(schedule, "raw");
      const RoundsTiming c = RunRounds<RawRounds<true>>(schedule, "raw_tuned");
      const RoundsTiming a = RunRounds<EngineRounds>(schedule, "ours");
      fail(a.error + b.error + c.error);
      ours.push_back(a.meanMs);
      raw.push_back(b.meanMs);
      tuned.push_back(c.meanMs);
      oursMed.push_back(a.medianMs);
      rawMed.push_back(b.medianMs);
      tunedMed.push_back(c.medianMs);
      if (scaling) {
        const RoundsTiming ha = RunRounds<EngineRounds>(*half, "ours (half)");
        const RoundsTiming hb = RunRounds<RawRounds<false>>(*half, "raw (half)");
        const RoundsTiming hc = RunRounds<RawRounds<true>>(*half, "raw_tuned (half)");
        fail(ha.error + hb.error + hc.error);
        xHalf.push_back(a.meanMs / ha.meanMs);
        xHalfMed.push_back(a.medianMs / ha.medianMs);
        rawXHalf.push_back(b.meanMs / hb.meanMs);
        tunedXHalf.push_back(c.meanMs / hc.meanMs);
      }
      // The sides fly the same rounds: a strike in one is a strike in the others.
      if (a.struck != b.struck || c.struck != b.struck)
        fail("rounds struck differ: ours " + std::to_string(a.struck) + ", raw " +
             std::to_string(b.struck) + ", raw_tuned " + std::to_string(c.struck));
    }
    const double o = Median(ours), r = Median(raw), t = Median(tuned);
    state.SetIterationTime(o * 1e-3);
    state.counters["ours_ms"] = o;
    state.counters["raw_ms"] = r;
    state.counters["tuned_ms"] = t;
    state.counters["ratio"] = o / r;
    state.counters["ratio_tuned"] = o / t;
    state.counters["ours_med_ms"] = Median(oursMed);
    state.counters["raw_med_ms"] = Median(rawMed);
    state.counters["tuned_med_ms"] = Median(tunedMed);
    state.counters["ratio_med"] = Median(oursMed) / Median(rawMed);
    state.counters["ratio_tuned_med"] = Median(oursMed) / Median(tunedMed);
    if (scaling) {
      state.counters["x_half"] = Median(xHalf);
      state.counters["x_half_med"] = Median(xHalfMed);
      state.counters["raw_x_half"] = Median(rawXHalf);
      state.counters["tuned_x_half"] = Median(tunedXHalf);
    }
  }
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
  for (const int rounds : {2000, 4000, 8000})
    benchmark::RegisterBenchmark(("physics/rounds_" + std::to_string(rounds)).c_str(), RunRoundsRow,
                                 rounds, rounds > 2000)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace sw
