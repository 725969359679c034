#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"

namespace sw {
namespace {

using nlohmann::json;
using M = CombineMode;

constexpr float kDt = 0.02f;

// The stronger mode of the two sides decides, whichever side it is on; values chosen so that
// every mode gives a different answer (0.2 and 0.6: average 0.4, min 0.2, product 0.12).
TEST(PhysicsMaterial, CombineTakesTheStrongerSidesMode) {
  struct Case {
    M a, b;
    float want;
  } cases[] = {
      {M::Average, M::Average, 0.4f},   {M::Minimum, M::Average, 0.2f},
      {M::Average, M::Minimum, 0.2f},   {M::Multiply, M::Minimum, 0.12f},
      {M::Minimum, M::Multiply, 0.12f}, {M::Maximum, M::Multiply, 0.6f},
      {M::Average, M::Maximum, 0.6f},   {M::Maximum, M::Maximum, 0.6f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(PhysicsMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.want, 1e-6f)
        << int(c.a) << " with " << int(c.b);
    EXPECT_NEAR(PhysicsMaterial::Combine(0.6f, c.b, 0.2f, c.a), c.want, 1e-6f)
        << "the other way round";
  }
}

std::shared_ptr<PhysicsMaterial> Load(const json& value, std::string& error) {
  RegisterPhysicsTypes();
  return std::dynamic_pointer_cast<PhysicsMaterial>(
      Assets::Load(PhysicsMaterial::kAssetKind, value, error));
}

TEST(PhysicsMaterial, DescriptionsLoadInlineOrByNameAndMistakesSayWhere) {
  const std::string saved = Assets::dataRoot();
  const auto root = std::filesystem::temp_directory_path() / "sw_physics_materials";
  std::filesystem::create_directories(root / "physics_materials");
  std::ofstream(root / "physics_materials/ice.json") << R"({"dynamicFriction": 0.02, // slick
            "staticFriction": 0.1, "frictionCombine": "Minimum"})";
  std::ofstream(root / "physics_materials/broken.json") << R"({"bounciness": "high"})";
  Assets::SetDataRoot(root.string());

  std::string error;
  auto inlined = Load(json::parse(R"({"bounciness": 0.5, "bounceCombine": "Maximum"})"), error);
  ASSERT_TRUE(inlined) << error;
  EXPECT_EQ(inlined->bounciness, 0.5f);
  EXPECT_EQ(inlined->bounceCombine, M::Maximum);
  EXPECT_EQ(inlined->dynamicFriction, 0.6f);  // the rest keep their defaults
  auto ice = Load("ice", error);
  ASSERT_TRUE(ice) << error;
  EXPECT_EQ(ice->name, "ice");
  EXPECT_EQ(ice->staticFriction, 0.1f);
  EXPECT_EQ(ice->frictionCombine, M::Minimum);

  struct Bad {
    json value;
    const char* mentions;
  } bad[] = {
      {json::parse(R"({"friction": 1})"), "friction"},
      {json::parse(R"({"bounceCombine": "Sometimes"})"), "bounceCombine"},
      {json::parse(R"({"bounciness": 1.5})"), "bounciness"},
      {json::parse(R"({"dynamicFriction": -1})"), "negative"},
      {"broken", "broken.json"},
      {"missing", "missing.json"},
  };
  for (const Bad& b : bad) {
    error.clear();
    EXPECT_FALSE(Load(b.value, error)) << b.value;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
  }
  Assets::SetDataRoot(saved);
  std::filesystem::remove_all(root);
}

class MaterialWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    world.MakeCurrent();
  }
  static std::shared_ptr<PhysicsMaterial> Make(float friction, float stat, float bounce,
                                               M bounceMode = M::Average) {
    auto m = std::make_shared<PhysicsMaterial>();
    m->dynamicFriction = friction;
    m->staticFriction = stat;
    m->bounciness = bounce;
    m->bounceCombine = bounceMode;
    return m;
  }
  World world;
};

// How high a ball dropped from 2 m climbs after its first bounce, for the ball's and the
// ground's bounciness meeting under different modes.
TEST_F(MaterialWorld, BounceFollowsTheCombinedBounciness) {
  struct Case {
    float ball, ground;
    M mode;
    float low, high;  // band for the rebound [m], from about e^2 times the drop
  } cases[] = {
      {0.0f, 0.0f, M::Average, 0, 0.05f},   {0.9f, 0.0f, M::Average, 0.2f, 0.7f},  // 0.45
      {0.9f, 0.0f, M::Maximum, 1.2f, 1.9f},                                        // 0.9
      {0.9f, 0.0f, M::Multiply, 0, 0.05f},                                         // 0
      {0.9f, 0.5f, M::Minimum, 0.2f, 0.7f},                                        // 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ball * 10 + int(c.mode));
    World w;
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* floor = ground->AddComponent<BoxCollider>();
    floor->size = {40, 1, 40};
    floor->material = Make(0.6f, 0.6f, c.ground);
    GameObject* ball = w.CreateObject("ball");
    ball->transform()->SetPosition({0, 2.5f, 0});
    ball->AddComponent<SphereCollider>()->material = Make(0.6f, 0.6f, c.ball, c.mode);
    auto* rb = ball->AddComponent<Rigidbody>();
    bool fallen = false;
    float top = 0;
    for (int i = 0; i < 150; ++i) {
      w.Step(kDt);
      const float y = rb->position().y - 0.5f;
      if (!fallen)
        fallen = y < 0.05f;
      else
        top = std::max(top, y);
    }
    EXPECT_TRUE(fallen);
    EXPECT_GE(top, c.low);
    EXPECT_LE(top, c.high);
  }
}

// A box set down on a 20 degree slope: it stays where static friction holds, slides where it
// does not, and once pushed into a slide the dynamic value takes over.
TEST_F(MaterialWorld, StaticFrictionHoldsAndDynamicFrictionSlides) {
  struct Case {
    float dynamicFriction, staticFriction;
    bool push, holds;
  } cases[] = {
      {0.8f, 0.8f, false, true},
      {0.1f, 0.1f, false, false},
      {0.1f, 0.8f, false, true},  // held by the static value alone
      {0.1f, 0.8f, true, false},  // sliding: the dynamic value cannot stop it
  };
  const Quaternion tilt = Euler({0, 0, 20});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.staticFriction * 10 + c.push);
    World w;
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("slope");
    ground->transform()->SetRotation(tilt);
    ground->transform()->SetPosition(tilt * Vector3(0, -0.5f, 0));
    auto* slope = ground->AddComponent<BoxCollider>();
    slope->size = {40, 1, 40};
    slope->material = Make(c.dynamicFriction, c.staticFriction, 0);
    GameObject* box = w.CreateObject("box");
    box->transform()->SetRotation(tilt);
    box->transform()->SetPosition(tilt * Vector3(0, 0.5f, 0));
    box->AddComponent<BoxCollider>()->material = slope->material;
    auto* rb = box->AddComponent<Rigidbody>();
    w.Step(kDt);
    if (c.push) rb->SetVelocity(tilt * Vector3(-3, 0, 0));  // down the slope
    const Vector3 start = rb->position();
    for (int i = 0; i < 100; ++i) w.Step(kDt);
    const float moved = Distance(rb->position(), start);
    if (c.holds)
      EXPECT_LT(moved, 0.05f);
    else
      EXPECT_GT(moved, 1.0f);
  }
}

// The scene file sets the world's rules: gravity, no sleeping, the default material, solver
// iterations; colliders name their own material inline.
TEST_F(MaterialWorld, SceneSettingsAndColliderMaterialsApply) {
  const char* text = R"({"objects": [
    {"name": "Physics", "components": [{"type": "PhysicsSettings", "gravity": [0, -3, 0],
      "sleeping": false, "solverIterations": 20,
      "defaultMaterial": {"dynamicFriction": 0.9, "staticFriction": 0.9}}]},
    {"name": "ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
    {"name": "box", "position": [0, 0.5, 0],
     "components": [{"type": "BoxCollider", "material": {"bounciness": 0.25}},
                    {"type": "Rigidbody"}]}]})";
  LoadedObjects loaded = LoadSceneText(world, text, "settings.json");
  world.AwakeObjects(loaded.roots);
  auto* box = world.Find("box")->GetComponent<Rigidbody>();
  EXPECT_EQ(box->GetComponent<Collider>()->material->bounciness, 0.25f);
  for (int i = 0; i < 200; ++i) world.Step(kDt);  // 4 s: long enough to fall asleep
  EXPECT_FALSE(box->IsSleeping());
  EXPECT_NEAR(Physics::gravity().y, -3, 1e-6f);

  // Without the settings the world goes back to its defaults, sleeping included.
  world.Destroy(world.Find("Physics"));
  for (int i = 0; i < 200; ++i) world.Step(kDt);
  EXPECT_TRUE(box->IsSleeping());
  EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
}

}  // namespace
}  // namespace sw
