// A busy physics step allocates nothing once warm: contacts coming and going, a trigger being
// crossed, bodies moved by hand, rays, overlap spheres and explosions every step.
#include <gtest/gtest.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"


namespace sw {
namespace {

// Hears every contact and trigger message, and queries the world every step as game scripts do.
class BusyScript : public Behaviour {
 public:
  int heard = 0, triggers = 0, hits = 0;
  std::vector<Collider*> found;
  std::vector<RaycastHit> all;
  Rigidbody* target = nullptr;
  Transform* lift = nullptr;
  Transform* fence = nullptr;

  void OnCollisionEnter(const Collision& c) override { heard += c.contactCount() > 0; }
  void OnCollisionStay(const Collision&) override { ++heard; }
  void OnCollisionExit(const Collision&) override { ++heard; }
  void OnTriggerEnter(Collider&) override { ++triggers; }
  void OnTriggerExit(Collider&) override { ++triggers; }
  void FixedUpdate() override {
    const float t = static_cast<float>(world().time().fixedTime);
    lift->SetPosition({std::sin(t) * 3, 0.5f, 6});
    fence->SetPosition({-6, 0.5f, std::cos(t) * 3});
    RaycastHit hit;
    hits += Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20);
    hits += Physics::RaycastAll({-10, 0.5f, 0}, {1, 0, 0}, all, 20);
    hits += Physics::OverlapSphere({0, 0.5f, 0}, 3, found);
    if (static_cast<int>(t * 50) % 25 == 0)
      target->AddExplosionForce(200, target->position() + Vector3(0.5f, -0.5f, 0), 5, 1);
  }
  static void Describe(TypeInfo<BusyScript>&) {}
};

TEST(PhysicsAllocation, BusyStepsAllocateNothing) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  RegisterPhysicsTypes();
  TypeRegistry::Get().Register<BusyScript, Behaviour>("PhysicsAllocation.BusyScript");
  World world(3);
  world.MakeCurrent();
  GameObject* ground = world.CreateObject("ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
  auto* script = ground->AddComponent<BusyScript>();
  for (int i = 0; i < 12; ++i) {
    GameObject* go = world.CreateObject("box");
    go->transform()->SetPosition({(i % 4) * 1.5f - 2, 0.5f + (i / 4) * 1.1f, 0});
    if (i % 2)
      go->AddComponent<SphereCollider>();
    else
      go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    if (i == 0) script->target = rb;
    go->AddComponent<BusyScript>()->target = rb;
  }
  // A ball rolling back and forth through a trigger zone.
  GameObject* zone = world.CreateObject("zone");
  zone->transform()->SetPosition({0, 0.5f, -6});
  auto* zoneBox = zone->AddComponent<BoxCollider>();
  zoneBox->size = {2, 2, 2};
  zoneBox->isTrigger = true;
  auto* zoneScript = zone->AddComponent<BusyScript>();
  GameObject* ball = world.CreateObject("ball");
  ball->transform()->SetPosition({-5, 0.5f, -6});
  ball->AddComponent<SphereCollider>();
  auto* ballBody = ball->AddComponent<Rigidbody>();
  ballBody->useGravity = false;
  // A kinematic lift and a static fence, both moved by hand every step.
  GameObject* lift = world.CreateObject("lift");
  lift->AddComponent<BoxCollider>();
  lift->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* fence = world.CreateObject("fence");
  fence->AddComponent<BoxCollider>()->size = {1, 1, 4};
  for (BusyScript* s : world.FindObjectsOfType<BusyScript>()) {
    s->lift = lift->transform();
    s->fence = fence->transform();
    if (!s->target) s->target = script->target;
  }

  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      if (i % 50 == 0) ballBody->SetVelocity({(i / 50) % 2 ? -10.0f : 10.0f, 0, 0});
      world.Step(0.02f);
    }
  };
  run(200);  // buffers grow to their working size
  zoneScript->triggers = script->heard = script->hits = 0;
  test::AllocationCount count;
  run(200);
  EXPECT_EQ(count.stop(), 0);
  EXPECT_GE(zoneScript->triggers, 6);  // in and out on every pass
  EXPECT_GT(script->heard, 0);
  EXPECT_GT(script->hits, 0);
}

}  // namespace
}  // namespace sw
