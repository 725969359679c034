// Scene bakes stored on disk and read back: a hit gives the same mesh, a changed scene or
// settings miss, and no damaged or foreign file is ever used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<char>;

Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(b.data(), std::streamsize(b.size()));
}

// The stored file's own checksum (FNV-1a over everything before it), so a test can make a
// file whose damage lies past the checksum.
void Reseal(Bytes& b) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (size_t i = 0; i + 8 < b.size(); ++i)
    h = (h ^ static_cast<unsigned char>(b[i])) * 0x100000001b3ull;
  std::memcpy(b.data() + b.size() - 8, &h, 8);
}

struct Layout {
  float boxX = 0;  // the obstacle's centre along x [m]
  float agentRadius = 0.5f;
};

class NavCache : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    RegisterNavTypes();
    dir_ = fs::temp_directory_path() / ("sw_navcache_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    saved_ = Navigation::cacheDirectory();
    Navigation::SetCacheDirectory(dir_.string());
  }
  void TearDown() override {
    Navigation::SetCacheDirectory(saved_);
    fs::remove_all(dir_);
  }

  // A fresh world with a 30 m ground and a 4 x 2 x 4 m box, baked as a scene load bakes.
  struct Scene {
    World world;
    Navigation& nav() { return world.Get<Navigation>(); }
  };
  std::unique_ptr<Scene> Load(const Layout& l = {}) {
    auto s = std::make_unique<Scene>();
    s->world.MakeCurrent();
    GameObject* ground = s->world.CreateObject("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(30, 1, 30);
    GameObject* box = s->world.CreateObject("Box");
    box->transform()->SetPosition(Vector3(l.boxX, 1, 0));
    box->AddComponent<BoxCollider>()->size = Vector3(4, 2, 4);
    s->world.CreateObject("Navigation")->AddComponent<NavMeshSettings>()->agentRadius =
        l.agentRadius;
    s->world.NotifySceneLoaded();
    return s;
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) out.push_back(e.path());
    return out;
  }
  // What the mesh says about the box: a path past it and whether its middle is walkable.
  static std::vector<Vector3> PathPast(Navigation& nav) {
    std::vector<Vector3> corners;
    nav.CalculatePath(Vector3(-10, 0, 0.2f), Vector3(10, 0, 0.2f), corners);
    return corners;
  }
  static bool Walkable(Navigation& nav, const Vector3& at) {
    Vector3 on;
    return nav.SamplePosition(at, 0.5f, on);
  }

  fs::path dir_;
  std::string saved_;
};

TEST_F(NavCache, SecondLoadReadsTheSameMeshBack) {
  auto first = Load();
  ASSERT_TRUE(first->nav().lastBake().baked);
  EXPECT_FALSE(first->nav().lastBake().fromCache);
  ASSERT_EQ(Files().size(), 1u);
  const int polygons = first->nav().polygonCount();
  const std::vector<Vector3> path = PathPast(first->nav());
  ASSERT_GE(path.size(), 3u);
  first.reset();

  auto second = Load();
  EXPECT_TRUE(second->nav().lastBake().fromCache) << second->nav().lastBake().cacheNote;
  EXPECT_EQ(second->nav().polygonCount(), polygons);
  const std::vector<Vector3> again = PathPast(second->nav());
  ASSERT_EQ(again.size(), path.size());
  for (size_t i = 0; i < path.size(); ++i) EXPECT_EQ(again[i], path[i]);
  EXPECT_FALSE(Walkable(second->nav(), Vector3(0, 0, 0)));

  // Agents use a read-back mesh like a baked one.
  GameObject* go = second->world.CreateObject("Walker");
  go->transform()->SetPosition(Vector3(-8, 0, 0));
  auto* agent = go->AddComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->SetDestination(Vector3(8, 0, 0)));
  for (int i = 0; i < 600; ++i) second->world.Step(1.0f / 60);
  EXPECT_LT(Distance(go->transform()->position(), Vector3(8, 0, 0)), 0.3f);
}

TEST_F(NavCache, ChangedGeometryOrSettingsBakeAfresh) {
  Load();
  const struct {
    const char* what;
    Layout layout;
  } cases[] = {{"box moved", {6, 0.5f}}, {"wider agents", {0, 0.9f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Load(c.layout);
    EXPECT_FALSE(s->nav().lastBake().fromCache);
    ASSERT_TRUE(s->nav().lastBake().baked);
    EXPECT_EQ(Walkable(s->nav(), Vector3(0, 0, 0)), c.layout.boxX != 0);
    EXPECT_FALSE(Walkable(s->nav(), Vector3(c.layout.boxX, 0, 0)));
    // The fresh bake is kept beside the others and read back next time.
    EXPECT_TRUE(Load(c.layout)->nav().lastBake().fromCache);
  }
  EXPECT_EQ(Files().size(), 3u);
}

TEST_F(NavCache, DamagedOrForeignFilesAreNeverUsed) {
  // The bake of another layout, to pass off under this one's name.
  Load(Layout{6, 0.5f});
  ASSERT_EQ(Files().size(), 1u);
  const Bytes foreign = ReadFile(Files()[0]);
  fs::remove(Files()[0]);
  Load();
  ASSERT_EQ(Files().size(), 1u);
  const fs::path file = Files()[0];
  const Bytes good = ReadFile(file);
  ASSERT_GT(good.size(), 200u);

  const struct {
    const char* what;
    const char* note;  // what the miss is put down to
    std::function<void(Bytes&)> damage;
  } cases[] = {
      {"empty", "truncated", [](Bytes& b) { b.clear(); }},
      {"truncated", "checksum", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"one byte flipped", "checksum", [](Bytes& b) { b[b.size() / 2] ^= 0x40; }},
      {"garbage", "checksum", [](Bytes& b) { std::fill(b.begin(), b.end(), '\x7f'); }},
      {"another scene's bake", "other geometry", [&](Bytes& b) { b = foreign; }},
      // A sound checksum over a tile whose counts no longer match its bytes.
      {"tile counts off", "tile 0",
       [](Bytes& b) {
         // magic 8, format 4, key 16, params 28, tile count 4, tile size 4, then the tile's
         // header: magic, version, x, y, layer, userId, polyCount, vertCount.
         const size_t vertCount = 8 + 4 + 16 + 28 + 4 + 4 + 7 * 4;
         b[vertCount] = static_cast<char>(b[vertCount] + 1);
         Reseal(b);
       }},
      {"tile trailing bytes", "length",
       [](Bytes& b) {
         b.insert(b.end() - 8, 4, '\0');
         Reseal(b);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bad = good;
    c.damage(bad);
    WriteFile(file, bad);
    auto s = Load();
    EXPECT_FALSE(s->nav().lastBake().fromCache);
    EXPECT_NE(s->nav().lastBake().cacheNote.find(c.note), std::string::npos)
        << s->nav().lastBake().cacheNote;
    ASSERT_TRUE(s->nav().hasNavMesh());
    EXPECT_FALSE(Walkable(s->nav(), Vector3(0, 0, 0)));
    EXPECT_TRUE(Walkable(s->nav(), Vector3(6, 0, 0)));
    // The bad file was replaced by the fresh bake.
    EXPECT_EQ(ReadFile(file), good);
  }
}

TEST_F(NavCache, UnwritableFolderStillBakes) {
  fs::create_directories(dir_.parent_path());
  WriteFile(dir_, Bytes{'x'});  // a file where the folder should be
  auto s = Load();
  EXPECT_TRUE(s->nav().hasNavMesh());
  EXPECT_NE(s->nav().lastBake().cacheNote.find("cannot write"), std::string::npos);
  fs::remove(dir_);
}

TEST(NavBakeArea, OnlyTheAreaIsBakedAndAgentsCanBeAwaited) {
  RegisterPhysicsTypes();
  RegisterNavTypes();
  const std::string saved = Navigation::cacheDirectory();
  Navigation::SetCacheDirectory("");
  World world;
  world.MakeCurrent();
  GameObject* ground = world.CreateObject("Ground");
  ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<BoxCollider>()->size = Vector3(60, 1, 60);
  auto* settings = world.CreateObject("Navigation")->AddComponent<NavMeshSettings>();
  settings->bakeCenter = Vector3(10, 0, 0);
  settings->bakeSize = Vector3(20, 0, 20);
  settings->waitForAgents = true;
  world.NotifySceneLoaded();
  Navigation& nav = world.Get<Navigation>();
  EXPECT_FALSE(nav.hasNavMesh());  // nobody walks yet

  GameObject* walker = world.CreateObject("Walker");
  walker->transform()->SetPosition(Vector3(10, 0, 0));
  walker->AddComponent<NavMeshAgent>();
  world.Step(1.0f / 60);
  ASSERT_TRUE(nav.hasNavMesh());
  Vector3 on;
  EXPECT_TRUE(nav.SamplePosition(Vector3(10, 0, 0), 0.5f, on));
  EXPECT_TRUE(nav.SamplePosition(Vector3(17, 0, 7), 0.5f, on));
  EXPECT_FALSE(nav.SamplePosition(Vector3(-10, 0, 0), 0.5f, on));
  EXPECT_FALSE(nav.SamplePosition(Vector3(10, 0, 15), 0.5f, on));

  // An area that misses every collider bakes nothing, and says so.
  settings->bakeCenter = Vector3(500, 0, 0);
  EXPECT_FALSE(nav.Bake());
  EXPECT_FALSE(nav.hasNavMesh());
  Navigation::SetCacheDirectory(saved);
}

}  // namespace
}  // namespace sw
