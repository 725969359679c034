/*
 * Drives the navigation mesh and its agents through whole simulated worlds and checks what can be
 * seen from outside: sampled points, path corners, ray hits, agent positions and log text. The
 * fixture tests share one scene, a flat ground with a box in the middle, baked when the scene is
 * reported as loaded, and then step the world at a fixed frame time. The bake tests build their
 * own worlds or hand triangles straight to the navigation system. Types have to be registered
 * before components are added, and the world made current before it is populated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace sw {
namespace {

// Frame counts in the tests are simulated time at this rate: 60 frames are one second, 600 are
// ten.
constexpr float kFrame = 1.0f / 60;
// The obstacle: 4 x 2 x 4 m standing on the ground at the origin.
constexpr float kBoxHalf = 2.0f;

// The same ground and obstacle as a scene: static box colliders and the bake settings.
void BuildScene(World& world) {
  GameObject* ground = world.CreateObject("Ground");
  // Centred half its height below zero, the 1 m thick slab has its top face at y = 0, the height
  // the tests expect agents to stand at.
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
  GameObject* box = world.CreateObject("Box");
  box->transform()->SetPosition(Vector3(0, 1, 0));
  box->AddComponent<BoxCollider>()->size = Vector3(2 * kBoxHalf, 2, 2 * kBoxHalf);
  // Has to be in the world before the load notification below, which bakes nothing when the scene
  // has neither settings nor agents.
  world.CreateObject("Navigation")->AddComponent<NavMeshSettings>();
  world.NotifySceneLoaded();
}

void RegisterTypes() {
  RegisterPhysicsTypes();
  RegisterNavTypes();
}

// Height is ignored, so a point above the box counts as inside. With a margin of 0.3 the square
// reaches 2.3 m from the centre on both axes: x = 2.2, z = 0 is inside, x = 2.4 is not.
bool InsideBoxFootprint(const Vector3& p, float margin) {
  return std::abs(p.x) < kBoxHalf + margin && std::abs(p.z) < kBoxHalf + margin;
}

class NavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTypes();
    world.MakeCurrent();
    BuildScene(world);
    // A fatal failure here makes gtest skip the test body, so no test runs its queries against a
    // missing mesh.
    ASSERT_TRUE(nav().hasNavMesh());
  }
  Navigation& nav() { return world.Get<Navigation>(); }
  // The position is set before the agent is added because the agent looks for the mesh as soon as
  // it is added; tests read isOnNavMesh() without stepping first.
  NavMeshAgent* Spawn(const Vector3& at) {
    GameObject* go = world.CreateObject("Walker");
    go->transform()->SetPosition(at);
    return go->AddComponent<NavMeshAgent>();
  }
  Vector3 Pos(const NavMeshAgent* a) const { return a->transform()->position(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }

  // gtest builds a new fixture for each test, so agents and mesh never carry over from one to the
  // next.
  World world;
};

TEST_F(NavTest, QueriesGoAroundTheObstacle) {
  Vector3 on;
  ASSERT_TRUE(nav().SamplePosition(Vector3(5, 1, 5), 2.0f, on));
  EXPECT_NEAR(on.x, 5, 1e-3);
  EXPECT_NEAR(on.y, 0, 0.15);
  // The third argument limits the search distance: 20 m up is out of reach of 2 m, and x = 60
  // below lies 40 m past the ground's edge at 20.
  EXPECT_FALSE(nav().SamplePosition(Vector3(5, 20, 5), 2.0f, on));
  EXPECT_FALSE(nav().SamplePosition(Vector3(60, 0, 0), 2.0f, on));
  // The box's inside is solid, not a hollow room with a floor.
  EXPECT_FALSE(nav().SamplePosition(Vector3(0, 0, 0), 1.0f, on));

  std::vector<Vector3> corners;
  ASSERT_TRUE(nav().CalculatePath(Vector3(0, 0, -8), Vector3(0, 0, 8), corners));
  // A straight path has just two corners, its start and its end, so a third one means a turn.
  ASSERT_GE(corners.size(), 3u);  // it has to turn around the box
  EXPECT_NEAR(corners.back().z, 8, 1e-3);
  // Checks points along each segment, not only the corners, since two corners clear of the box
  // could still be joined by a line that cuts through it.
  for (size_t i = 0; i + 1 < corners.size(); ++i)
    for (float t = 0; t <= 1; t += 0.05f)
      EXPECT_FALSE(InsideBoxFootprint(Lerp(corners[i], corners[i + 1], t), 0.3f));

  Vector3 hit;
  // A ray along the mesh returns true when something blocks it, and the hit lies before the box's
  // near face at z = -2. The ray below runs along z = -8, clear of the box, and returns false.
  EXPECT_TRUE(nav().Raycast(Vector3(0, 0, -8), Vector3(0, 0, 8), hit));
  EXPECT_LT(hit.z, -kBoxHalf);
  EXPECT_FALSE(nav().Raycast(Vector3(-8, 0, -8), Vector3(8, 0, -8), hit));

  std::vector<Vector3> lines;
  nav().GetPolygonEdges(lines);
  EXPECT_GT(lines.size(), 8u);
  // Edges come as pairs of points, two entries per line, hence the even count and the halving when
  // compared with the drawn primitives.
  EXPECT_EQ(lines.size() % 2, 0u);
  // Emptied first so that the count covers this draw alone, and again afterwards so that nothing
  // is left behind.
  DebugDraw::Clear();
  nav().DrawNavMesh(Color::white());
  EXPECT_EQ(DebugDraw::primitives().size(), lines.size() / 2);
  DebugDraw::Clear();
}

TEST_F(NavTest, AgentWalksAroundTheBoxToItsGoal) {
  for (float stopping : {0.0f, 2.0f}) {
    SCOPED_TRACE(stopping);
    NavMeshAgent* a = Spawn(Vector3(0.3f, 0, -8));
    a->stoppingDistance = stopping;
    // The straight line from start to goal runs through the box, so arriving at all requires a
    // detour.
    const Vector3 goal(-0.2f, 0, 8);
    ASSERT_TRUE(a->SetDestination(goal));
    int frames = 0;
    for (; frames < 900; ++frames) {
      world.Step(kFrame);
      const Vector3 p = Pos(a);
      ASSERT_FALSE(InsideBoxFootprint(p, 0.3f))
          << "frame " << frames << " at " << p.x << ", " << p.z;
      ASSERT_LT(std::abs(p.y), 0.2f);
      // The first frames are excluded because an agent that has not yet set off is also slow and
      // would look as if it had arrived.
      if (frames > 10 && !a->pathPending() && Magnitude(a->velocity()) < 0.01f) break;
    }
    // An agent that never settles leaves the loop with frames at 900 and fails here.
    EXPECT_LT(frames, 600);
    EXPECT_LE(Distance(Pos(a), goal), stopping + 0.15f);
    EXPECT_LE(a->remainingDistance(), stopping + 0.15f);
    // It faces where it was going: roughly +z on the last stretch.
    EXPECT_GT(a->transform()->forward().z, 0.5f);
    // A chaser sets its goal every frame; once there it must not creep on.
    const Vector3 arrived = Pos(a);
    for (int i = 0; i < 30; ++i) {
      // The goal alternates between two points 1 cm apart, so a new destination really arrives
      // each frame.
      a->SetDestination(goal + Vector3(0.01f * (i % 2), 0, 0));
      world.Step(kFrame);
    }
    EXPECT_LT(Distance(Pos(a), arrived), 0.05f);
    Destroy(a->gameObject());
    world.Step(kFrame);
  }
}

TEST_F(NavTest, StopHoldsAndResumeContinues) {
  NavMeshAgent* a = Spawn(Vector3(-8, 0, -8));
  a->SetDestination(Vector3(8, 0, 8));
  Run(60);
  // After one second the agent must still be under way, or stopping it would prove nothing.
  ASSERT_TRUE(a->hasPath());
  a->Stop();
  const Vector3 held = Pos(a);
  Run(30);
  // Compared exactly: a stopped agent may not drift even slightly over the 30 frames.
  EXPECT_EQ(Pos(a), held);
  EXPECT_EQ(a->velocity(), Vector3(0));
  EXPECT_TRUE(a->isStopped);
  a->Resume();
  Run(30);
  EXPECT_GT(Distance(Pos(a), held), 0.5f);
  Run(600);
  EXPECT_LT(Distance(Pos(a), Vector3(8, 0, 8)), 0.15f);
}

TEST_F(NavTest, TimeScaleZeroHoldsAgents) {
  NavMeshAgent* a = Spawn(Vector3(-8, 0, -8));
  a->SetDestination(Vector3(8, 0, 8));
  Run(30);
  Time::SetTimeScale(0);
  const Vector3 held = Pos(a);
  const Quaternion facing = a->transform()->rotation();
  Run(30);
  EXPECT_EQ(Pos(a), held);
  EXPECT_EQ(a->transform()->rotation(), facing);
  // The checks above are EXPECTs, so even when one fails the run still gets here and restores the
  // scale.
  Time::SetTimeScale(1);
  Run(10);
  EXPECT_GT(Distance(Pos(a), held), 0.2f);
}

TEST_F(NavTest, DisabledAgentLeavesItsTransformAlone) {
  NavMeshAgent* a = Spawn(Vector3(-8, 0, -8));
  a->SetDestination(Vector3(8, 0, 8));
  Run(30);
  a->SetEnabled(false);
  const Vector3 moved(6, 0, -6);
  a->transform()->SetPosition(moved);
  Run(30);
  EXPECT_EQ(Pos(a), moved);
  EXPECT_FALSE(a->hasPath());
  // Disabling takes the agent out of the navigation system and drops its path, which is why a new
  // destination is set after it is enabled again.
  EXPECT_EQ(nav().agentCount(), 0u);

  // Back on, it starts from where it now stands.
  a->SetEnabled(true);
  ASSERT_TRUE(a->isOnNavMesh());
  EXPECT_LT(Distance(Pos(a), moved), 0.15f);
  ASSERT_TRUE(a->SetDestination(Vector3(8, 0, -6)));
  Run(120);
  EXPECT_LT(Distance(Pos(a), Vector3(8, 0, -6)), 0.15f);
}

TEST_F(NavTest, AgentOffTheMeshSnapsOrWaits) {
  // Must exist before the far agent spawns in order to catch its message.
  Log::Capture log;
  NavMeshAgent* near = Spawn(Vector3(5, 1.0f, 5));
  EXPECT_TRUE(near->isOnNavMesh());
  EXPECT_LT(std::abs(Pos(near).y), 0.15f);

  NavMeshAgent* far = Spawn(Vector3(5, 30, 5));
  EXPECT_FALSE(far->isOnNavMesh());
  far->SetDestination(Vector3(-8, 0, -8));
  Run(30);
  EXPECT_EQ(Pos(far), Vector3(5, 30, 5));
  // Exactly one message over 30 frames: the agent reports once, not on every step it waits.
  EXPECT_EQ(log.Count("not near the navigation mesh"), 1u);

  // Moved onto the mesh by the game, it joins and walks to the destination it was given.
  far->transform()->SetPosition(Vector3(8, 0, -8));
  // Five seconds for 16 m along z = -8, a line that stays clear of the box.
  Run(300);
  EXPECT_TRUE(far->isOnNavMesh());
  EXPECT_LT(Distance(Pos(far), Vector3(-8, 0, -8)), 0.15f)
      << Pos(far).x << " " << Pos(far).y << " " << Pos(far).z;
}

std::vector<Vector3> CrossingRun() {
  World world;
  world.MakeCurrent();
  BuildScene(world);
  std::vector<NavMeshAgent*> agents;
  const Vector3 starts[] = {{-8, 0, -8}, {8, 0, 8}, {-8, 0, 8}, {8, 0, -8}, {0, 0, -9}};
  for (const Vector3& s : starts) {
    GameObject* go = world.CreateObject("Walker");
    go->transform()->SetPosition(s);
    auto* a = go->AddComponent<NavMeshAgent>();
    // Each agent heads for its start mirrored through the origin, so they all have to get round
    // the box and their routes cross.
    a->SetDestination(-s);
    agents.push_back(a);
  }
  std::vector<Vector3> trace;
  for (int f = 0; f < 240; ++f) {
    world.Step(kFrame);
    // Positions are stored frame by frame, five to a frame: entry i belongs to agent i % 5 at
    // frame i / 5, 1200 entries in all.
    for (NavMeshAgent* a : agents) trace.push_back(a->transform()->position());
  }
  return trace;
}

TEST(NavDeterminism, IdenticalRunsGiveIdenticalPositions) {
  RegisterTypes();
  const std::vector<Vector3> first = CrossingRun();
  const std::vector<Vector3> second = CrossingRun();
  ASSERT_EQ(first.size(), second.size());
  // Exact float equality on purpose, as a tolerance would hide small differences between the runs.
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
  // Entry 1195 is the first agent at the last frame, compared with the same agent at the first
  // frame. Without this, two runs in which nobody moved would pass.
  EXPECT_NE(first.front(), first[first.size() - 5]);  // they did move
}

TEST(NavBake, SceneWithoutSettingsOrAgentsBakesNothing) {
  RegisterTypes();
  World world;
  world.MakeCurrent();
  GameObject* ground = world.CreateObject("Ground");
  ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
  Navigation& nav = world.Get<Navigation>();
  world.NotifySceneLoaded();
  EXPECT_FALSE(nav.hasNavMesh());

  // An agent turning up later gets a mesh with the default settings.
  GameObject* walker = world.CreateObject("Walker");
  // This ground is centred at the origin, so its top is at y = 0.5, not 0.
  walker->transform()->SetPosition(Vector3(3, 0.5f, 3));
  walker->AddComponent<NavMeshAgent>();
  world.Step(kFrame);
  EXPECT_TRUE(nav.hasNavMesh());
  EXPECT_TRUE(walker->GetComponent<NavMeshAgent>()->isOnNavMesh());
}

// Only static, solid colliders on the mask's layers are ground or obstacles.
TEST(NavBake, ReadsStaticCollidersOnMaskedLayers) {
  RegisterTypes();
  // Each row after the first changes one property of the box that blocks the path.
  struct Case {
    const char* what;
    int layer;
    bool body;
    bool trigger;
    bool blocks;
  };
  const Case cases[] = {
      {"static", 0, false, false, true},
      {"layer outside the mask", 3, false, false, false},
      {"moving body", 0, true, false, false},
      {"trigger", 0, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.MakeCurrent();
    GameObject* ground = world.CreateObject("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(40, 1, 40);
    GameObject* box = world.CreateObject("Box");
    box->SetLayer(c.layer);
    box->transform()->SetPosition(Vector3(0, 1, 0));
    auto* col = box->AddComponent<BoxCollider>();
    col->size = Vector3(4, 2, 4);
    col->isTrigger = c.trigger;
    if (c.body) box->AddComponent<Rigidbody>();
    // Clears bit 3 and keeps all the others, so layer 0 is read and layer 3 is left out.
    world.CreateObject("Settings")->AddComponent<NavMeshSettings>()->layerMask = ~(1 << 3);
    world.NotifySceneLoaded();
    Navigation& nav = world.Get<Navigation>();
    std::vector<Vector3> corners;
    ASSERT_TRUE(nav.CalculatePath(Vector3(0, 0, -8), Vector3(0, 0, 8), corners));
    // The box stands across the straight line, so more than two corners means it was baked as an
    // obstacle.
    EXPECT_EQ(corners.size() > 2, c.blocks);
  }
}

// Open ground passed directly: its winding says which side is up.
TEST(NavBake, BakesATriangleSoup) {
  RegisterTypes();
  World world;
  world.MakeCurrent();
  Navigation& nav = world.Get<Navigation>();
  // For the first triangle (b - a) x (c - a) is (0, 0, 20) x (20, 0, 20), whose y is +400, so it
  // faces up. Swapping the last two points, as done further down, gives -400.
  std::vector<Vector3> tris = {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10},
                               {-10, 0, -10}, {10, 0, 10},  {10, 0, -10}};
  ASSERT_TRUE(nav.BakeFromTriangles(tris));
  Vector3 on;
  EXPECT_TRUE(nav.SamplePosition(Vector3(9, 0.5f, -9), 1.0f, on));
  EXPECT_NEAR(on.y, 0, 0.05);
  // A field too big for one tile: paths cross the tile seams in a straight line.
  const std::vector<Vector3> field = {{-60, 0, -60}, {-60, 0, 60}, {60, 0, 60},
                                      {-60, 0, -60}, {60, 0, 60},  {60, 0, -60}};
  ASSERT_TRUE(nav.BakeFromTriangles(field));
  std::vector<Vector3> corners;
  ASSERT_TRUE(nav.CalculatePath(Vector3(-55, 0, -55), Vector3(55, 0, 50), corners));
  ASSERT_EQ(corners.size(), 2u);
  EXPECT_LT(Distance(corners.back(), Vector3(55, 0, 50)), 0.05f);
  // Puts a valid mesh back first, so the final check shows that a failed bake also drops the mesh
  // that was there.
  ASSERT_TRUE(nav.BakeFromTriangles(tris));

  // Facing down, the same plane is a ceiling: nothing to walk on.
  std::swap(tris[1], tris[2]);
  std::swap(tris[4], tris[5]);
  EXPECT_FALSE(nav.BakeFromTriangles(tris));
  EXPECT_FALSE(nav.hasNavMesh());
}

// Geometry or settings no mesh can cover are refused with a message, before Recast counts
// cells in ints (a collider sized 1e29 overflowed them); so is an area that would take more
// than a moment to bake.
TEST(NavBake, GeometryOrSettingsBeyondAnyMeshAreRefused) {
  RegisterTypes();
  World world;
  world.MakeCurrent();
  Navigation& nav = world.Get<Navigation>();
  const float kHuge = 1e29f;
  struct Case {
    const char* what;
    std::vector<Vector3> tris;
    NavMeshBuildSettings settings;
    const char* expected;
  };
  // Two upward-facing triangles forming a square of side 2 * half at height y.
  auto plane = [](float half, float y = 0) {
    return std::vector<Vector3>{{-half, y, -half}, {-half, y, half}, {half, y, half},
                                {-half, y, -half}, {half, y, half},  {half, y, -half}};
  };
  NavMeshBuildSettings tall, wide, huge, fine;
  fine.cellSize = 0.05f;
  tall.agentHeight = kHuge;
  wide.agentRadius = kHuge;
  huge.cellSize = kHuge;
  std::vector<Vector3> steep = plane(10);
  steep.push_back({0, -kHuge, 0});
  steep.push_back({0, kHuge, 1});
  steep.push_back({1, kHuge, 0});
  // The cell rows follow from side / cell size, squared. 500 m giving 6250000 cells means 2500 a
  // side, or 0.2 m cells by default; 120 m at 0.05 m is 2400 a side, 5760000 cells, above 4194304.
  const Case cases[] = {
      {"a huge floor", plane(kHuge), {}, "spans"},
      {"a floor past the tiles", plane(1e5f), {}, "along x"},
      {"a huge height", steep, {}, "along y"},
      {"a tall agent", plane(10), tall, "agent size or cell size out of range"},
      {"a wide agent", plane(10), wide, "agent size or cell size out of range"},
      {"a huge cell", plane(10), huge, "agent size or cell size out of range"},
      // Inside the tiles on each axis, yet a bake of seconds (minutes on a real level).
      {"a floor of 6 million cells", plane(250), {}, "6250000 cells"},
      {"fine cells on a modest floor", plane(60), fine, "more than the 4194304 cells"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NavMeshSource source;
    source.triangles = c.tris;
    // A new capture for each case, so a message from an earlier one cannot satisfy the check.
    Log::Capture log;
    EXPECT_FALSE(nav.BakeFromSource(source, c.settings));
    EXPECT_TRUE(log.Contains(c.expected)) << (log.lines().empty() ? "" : log.lines()[0].text);
  }
  // Limited to a bake area, the same wide floor bakes.
  NavMeshBuildSettings area;
  // At the default 0.2 m cell a 40 m square takes 200 x 200 = 40000 cells, however far the
  // triangles reach.
  area.bakeSize = Vector3(40, 0, 40);
  NavMeshSource source;
  source.triangles = plane(1e5f);
  EXPECT_TRUE(nav.BakeFromSource(source, area));
}

}  // namespace
}  // namespace sw
