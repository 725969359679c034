#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace sw {
namespace {

constexpr int kW = 320, kH = 200;

// One context at a time for the whole program: creating them is slow under llvmpipe.
OffscreenContext* Context(int width = kW, int height = kH) {
  static std::unique_ptr<OffscreenContext> ctx;
  static bool failed = false;
  if (failed) return nullptr;
  if (!ctx || ctx->width() != width || ctx->height() != height) {
    ctx.reset();
    std::string error;
    ctx = OffscreenContext::Create(width, height, &error);
    if (!ctx) {
      std::fprintf(stderr, "no GL context: %s\n", error.c_str());
      failed = true;
    }
  }
  return ctx.get();
}

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Context()) GTEST_SKIP() << "no GL context";
    RegisterRenderTypes();
    world.MakeCurrent();
    Context()->Attach(world);
    world.Get<Renderer>().SetShadowQuality(ShadowQuality::Off);  // the shadow test turns them on
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::black();
  }
  void TearDown() override {
    if (Renderer* r = world.FindSubsystem<Renderer>()) r->DetachContext();
    Screen::SetSize(1280, 720);
  }
  std::shared_ptr<Material> Unlit(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->unlit = true;
    return m;
  }
  MeshRenderer* AddQuad(Vector3 pos, Vector3 scale, std::shared_ptr<Material> m) {
    GameObject* go = world.CreateObject("Quad");
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::BuiltIn("quad");
    mr->material = std::move(m);
    return mr;
  }
  void Frame() {
    world.Step(1.0f / 60);
    ASSERT_TRUE(world.Get<Renderer>().ReadPixels(px, w, h));
  }
  // Pixel (x, y) with y from the bottom, as the projections count.
  const uint8_t* At(int x, int y) const { return &px[(size_t(h - 1 - y) * w + x) * 4]; }

  World world;
  Camera* cam = nullptr;
  std::vector<uint8_t> px;
  int w = 0, h = 0;
};

struct QuadCase {
  ViewportRect rect;
  Vector3 position;
};

class RenderQuad : public Render, public ::testing::WithParamInterface<QuadCase> {};

// The red quad covers exactly the pixels that the camera's projection of its corners says,
// and nothing else changes colour; off-centre placement catches a mirrored axis.
TEST_P(RenderQuad, CoversTheProjectedPixels) {
  cam->rect = GetParam().rect;
  const Vector3 pos = GetParam().position;
  AddQuad(pos, {2, 1.5f, 1}, Unlit(Color::red()));
  Frame();
  ASSERT_EQ(w, kW);
  const Vector3 lo = cam->WorldToScreenPoint(pos + Vector3(-1, -0.75f, 0));
  const Vector3 hi = cam->WorldToScreenPoint(pos + Vector3(1, 0.75f, 0));
  // Outside its viewport a camera leaves the frame alone.
  const PixelRect pr = cam->pixelRect();
  int inside = 0, wrong = 0;
  for (int y = pr.y; y < pr.y + pr.height; ++y)
    for (int x = pr.x; x < pr.x + pr.width; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      const bool in = cx > lo.x + 1 && cx < hi.x - 1 && cy > lo.y + 1 && cy < hi.y - 1;
      const bool out = cx < lo.x - 1 || cx > hi.x + 1 || cy < lo.y - 1 || cy > hi.y + 1;
      const uint8_t* p = At(x, y);
      if (in) {
        ++inside;
        wrong += !(p[0] >= 250 && p[1] <= 5 && p[2] <= 5);
      } else if (out) {
        wrong += !(p[0] <= 5 && p[1] <= 5 && p[2] <= 5);
      }
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(wrong, 0);
  EXPECT_GE(world.Get<Renderer>().stats().drawCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Placements, RenderQuad,
                         ::testing::Values(QuadCase{{}, {1.5f, 0.5f, 6}}, QuadCase{{}, {-2, -1, 9}},
                                           QuadCase{{0.5f, 0.25f, 0.5f, 0.75f}, {0.5f, 0, 5}}));

TEST_F(Render, MaterialSwapChangesTheDrawnColour) {
  MeshRenderer* mr = AddQuad({0, 0, 4}, {2, 2, 1}, Unlit(Color::red()));
  Frame();
  EXPECT_GE(At(kW / 2, kH / 2)[0], 250);
  mr->SetMaterial(Unlit(Color::blue()));
  Frame();
  const uint8_t* p = At(kW / 2, kH / 2);
  EXPECT_LE(p[0], 5);
  EXPECT_GE(p[2], 250);

  // A transparent material blends with what is behind it.
  auto glass = Unlit({1, 1, 1, 0.5f});
  glass->transparent = true;
  mr->SetMaterial(glass);
  Frame();
  EXPECT_NEAR(At(kW / 2, kH / 2)[0], 128, 3);
}

TEST_F(Render, LitCubeFacesTheSunAndSortsByMaterial) {
  RegisterRenderTypes();
  std::string error;
  auto grey = std::dynamic_pointer_cast<Material>(
      Assets::Load("Material", nlohmann::json::parse(R"({"color": [0.8, 0.8, 0.8, 1]})"), error));
  ASSERT_TRUE(grey) << error;
  GameObject* sun = world.CreateObject("Sun");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({0, 0, 0});  // shining along +z, onto faces that look at -z
  for (int i = 0; i < 6; ++i) {
    GameObject* go = world.CreateObject("Cube");
    go->transform()->SetPosition({-5.0f + 2 * i, 0, 10});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::BuiltIn(i % 2 ? "cube" : "sphere");
    mr->material = grey;
  }
  Frame();
  const Vector3 s = cam->WorldToScreenPoint({1, 0, 9.5f});
  const uint8_t* lit = At(int(s.x), int(s.y));
  EXPECT_GT(lit[0], 200);  // the sun hits the camera-facing side straight on
  EXPECT_EQ(world.Get<Renderer>().stats().meshesDrawn, 6);
  EXPECT_EQ(world.Get<Renderer>().stats().drawCalls, 2) << "one instanced draw per mesh";
}

// Objects that share a mesh and a look go in one draw, each still at its own place and facing:
// the picture equals that of the same objects each with a look of its own (one draw apiece).
// Copies of one material (made for tinting) still batch.
// The mirrored one (negative scale) breaks the run, as its faces wind the other way.
TEST_F(Render, SharedMeshAndMaterialDrawAsOneInstancedDraw) {
  GameObject* sun = world.CreateObject("Sun");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({30, 20, 0});
  auto grey = std::make_shared<Material>();
  grey->color = {0.7f, 0.6f, 0.5f, 1};
  std::vector<MeshRenderer*> cubes;
  for (int i = 0; i < 12; ++i) {
    GameObject* go = world.CreateObject("Crate");
    go->transform()->SetPosition({-5.5f + i, (i % 3) - 1.0f, 9 + (i % 4)});
    go->transform()->SetEulerAngles({10.0f * i, 25.0f * i, 0});
    go->transform()->SetLocalScale({0.8f, i == 5 ? -0.8f : 0.8f, 0.8f});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::BuiltIn("cube");
    mr->material = grey;
    cubes.push_back(mr);
  }
  Frame();
  const std::vector<uint8_t> shared = px;
  EXPECT_EQ(world.Get<Renderer>().stats().meshesDrawn, 12);
  EXPECT_EQ(world.Get<Renderer>().stats().drawCalls, 2);
  for (MeshRenderer* mr : cubes) mr->material = grey->Clone();
  Frame();
  EXPECT_EQ(world.Get<Renderer>().stats().drawCalls, 2) << "equal copies batch";

  // Tiling without a texture changes nothing drawn, but makes each look its own.
  for (size_t i = 0; i < cubes.size(); ++i) {
    auto own = grey->Clone();
    own->tiling = {1.0f + float(i), 1};
    cubes[i]->material = own;
  }
  Frame();
  EXPECT_EQ(world.Get<Renderer>().stats().drawCalls, 12);
  EXPECT_EQ(world.Get<Renderer>().stats().triangles, 12 * 12);
  int differing = 0;
  for (size_t i = 0; i < px.size(); ++i) differing += px[i] != shared[i];
  EXPECT_EQ(differing, 0);

  // More point lights than a surface takes: surfaces that pick the same ones still share draws.
  for (int i = 0; i < 10; ++i) {
    GameObject* lamp = world.CreateObject("Lamp");
    lamp->transform()->SetPosition({-30.0f - 5 * i, 0, 10});
    Light* l = lamp->AddComponent<Light>();
    l->lightType = LightType::Point;
    l->range = 80;
    l->color = Color::red();
  }
  Frame();
  const std::vector<uint8_t> separate = px;
  for (MeshRenderer* mr : cubes) mr->material = grey;
  Frame();
  EXPECT_EQ(world.Get<Renderer>().stats().drawCalls, 2);
  differing = 0;
  for (size_t i = 0; i < px.size(); ++i) differing += px[i] != separate[i];
  EXPECT_EQ(differing, 0);
}

// A crate resting on lit ground with the sun to its left: the ground to its right darkens from
// the very foot of the crate (no gap: no peter-panning), while ground in the sun stays exactly
// as bright as without shadows (no acne), at both qualities.
TEST_F(Render, SunShadowStartsAtTheCasterAndLeavesLitGroundAlone) {
  GameObject* sun = world.CreateObject("Sun");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, 90, 0});  // down and towards +x
  GameObject* ground = world.CreateObject("Ground");
  ground->transform()->SetPosition({0, -2, 8});
  ground->transform()->SetLocalScale({3, 1, 3});
  auto* gr = ground->AddComponent<MeshRenderer>();
  gr->mesh = Mesh::BuiltIn("plane");
  GameObject* crate = world.CreateObject("Crate");
  crate->transform()->SetPosition({0, -1.5f, 8});
  auto* cr = crate->AddComponent<MeshRenderer>();
  cr->mesh = Mesh::BuiltIn("cube");

  // Ground points right of the crate's +x face (shadow side) and left of it (sun side).
  const float offsets[] = {0.12f, 0.4f, -1.5f, 3.0f};
  auto brightness = [&](ShadowQuality q) {
    world.Get<Renderer>().SetShadowQuality(q);
    Frame();
    std::vector<int> v;
    for (float dx : offsets) {
      const Vector3 p = cam->WorldToScreenPoint({0.5f + dx, -2, 8});
      v.push_back(At(int(p.x), int(p.y))[1]);
    }
    return v;
  };
  const std::vector<int> off = brightness(ShadowQuality::Off);
  EXPECT_EQ(world.Get<Renderer>().stats().shadowDrawCalls, 0);
  for (ShadowQuality q : {ShadowQuality::Low, ShadowQuality::High}) {
    const std::vector<int> on = brightness(q);
    const int quality = int(q);
    EXPECT_LT(on[0], off[0] * 0.8) << "the shadow starts at the crate's foot, quality " << quality;
    EXPECT_LT(on[1], off[1] * 0.6) << quality;
    EXPECT_NEAR(on[2], off[2], 3) << "sunlit ground keeps its light, quality " << quality;
    EXPECT_NEAR(on[3], off[3], 3) << quality;
    EXPECT_GE(world.Get<Renderer>().stats().shadowDrawCalls, 1);
  }
}

TEST_F(Render, DebugLinesAreDrawnForOneFrame) {
  world.Get<Renderer>().DrawLine({-10, 0, 5}, {10, 0, 5}, Color::green());
  Frame();
  auto green = [&](int x) { return At(x, kH / 2)[1] > 200 || At(x, kH / 2 - 1)[1] > 200; };
  EXPECT_TRUE(green(10) && green(kW / 2) && green(kW - 10));
  Frame();
  EXPECT_FALSE(green(kW / 2));
}

}  // namespace
}  // namespace sw
