/*
 * Exercises object lifetime, cloning, lookup and parenting through a World that each test gets
 * fresh from the fixture. World::Destroy records a request and World::Step carries it out, so the
 * lifetime tests ask, step, then check both the references and what the components' OnDestroy left
 * behind. Those results sit in static members, which outlive the destroyed components but also
 * carry over between tests, so they have to be reset before they are counted on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw {
namespace {

// A component with a reference to a sibling, to see clones remap it.
class Pointer : public Behaviour {
 public:
  // The clone test points this one inside the copied hierarchy and targetTransform outside it, so
  // the two show opposite outcomes.
  Ref<GameObject> target;
  Ref<Transform> targetTransform;
  int value = 0;
  static void Describe(TypeInfo<Pointer>& t) {
    t.Field("target", &Pointer::target)
        .Field("targetTransform", &Pointer::targetTransform)
        .Field("value", &Pointer::value);
  }
};

class Marker : public Behaviour {
 public:
  // Static because the instance is already gone when a test reads the count.
  static int destroyed;
  void OnDestroy() override { ++destroyed; }
  static void Describe(TypeInfo<Marker>&) {}
};
int Marker::destroyed = 0;

class ObjectsTest : public ::testing::Test {
 protected:
  // A component type has to be registered before AddComponent accepts it. The registry is
  // process-wide while SetUp runs before each test, so these registrations are repeated and have
  // to tolerate that.
  void SetUp() override {
    TypeRegistry::Get().Register<Pointer, Behaviour>("Pointer");
    TypeRegistry::Get().Register<Marker, Behaviour>("Marker");
    Marker::destroyed = 0;
  }
  World world;
};

TEST_F(ObjectsTest, DestroyIsDeferredToTheEndOfTheFrameAndKillsReferences) {
  GameObject* go = world.CreateObject("Doomed");
  go->AddComponent<Marker>();
  Ref<GameObject> ref = go;
  Ref<Marker> marker = go->GetComponent<Marker>();
  world.Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Step(1 / 60.0f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_TRUE(marker == nullptr);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(world.Find("Doomed"), nullptr);
  // A dead reference compares equal to null, yet using it throws instead of reaching into the
  // destroyed object.
  EXPECT_THROW((void)ref->name(), DeadReferenceError);
}

TEST_F(ObjectsTest, DestroyingAComponentLeavesItsObject) {
  GameObject* go = world.CreateObject("Keeps");
  Ref<Marker> marker = go->AddComponent<Marker>();
  auto* pointer = go->AddComponent<Pointer>();
  world.Destroy(marker.get());
  world.Step(1 / 60.0f);
  EXPECT_TRUE(marker == nullptr);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(go->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(go->GetComponent<Pointer>(), pointer);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
  Log::Capture log;
  // An object cannot lose its Transform: the request is refused with a log message and the object
  // stays. The capture is opened first so that it sees the message wherever it is raised.
  world.Destroy(go->transform());
  world.Step(1 / 60.0f);
  EXPECT_TRUE(log.Contains("a Transform cannot be destroyed"));
  EXPECT_EQ(world.Find("Keeps"), go);
}

TEST_F(ObjectsTest, DelayedDestroyCountsGameTime) {
  GameObject* go = world.CreateObject("Later");
  Ref<GameObject> ref = go;
  world.Destroy(go, 1.0f);
  // 55 steps come to about 0.92 s, just short of the 1 s delay. The 120 steps at time scale 0 add
  // nothing, and the last 6 bring the total to 61/60, about 1.02 s.
  for (int i = 0; i < 55; ++i) world.Step(1 / 60.0f);
  EXPECT_TRUE(ref);
  world.time().timeScale = 0;
  for (int i = 0; i < 120; ++i) world.Step(1 / 60.0f);
  EXPECT_TRUE(ref) << "time scale 0 holds a delayed destruction";
  world.time().timeScale = 1;
  for (int i = 0; i < 6; ++i) world.Step(1 / 60.0f);
  EXPECT_FALSE(ref);
}

// Records the order of its OnDestroy calls, and counts its frames.
class Ticker : public Behaviour {
 public:
  static std::vector<std::string> gone;
  static int ticks;
  void Update() override { ++ticks; }
  // Reads the owner's name, so the game object must still be usable while its components are being
  // destroyed.
  void OnDestroy() override { gone.push_back(gameObject()->name()); }
  static void Describe(TypeInfo<Ticker>&) {}
};
std::vector<std::string> Ticker::gone;
int Ticker::ticks = 0;

TEST_F(ObjectsTest, DestroysDueTogetherGoInTheOrderAskedAndLeaveTheFrame) {
  TypeRegistry::Get().Register<Ticker, Behaviour>("Ticker");
  Ticker::gone.clear();
  std::vector<GameObject*> made;
  for (int i = 0; i < 40; ++i) {
    made.push_back(world.CreateObject("T" + std::to_string(i)));
    made.back()->AddComponent<Ticker>();
  }
  world.Step(0.1f);  // every one started: in the frame's lists
  // Asked in this order, falling due in another, and all by the same frame's end.
  world.Destroy(made[5], 0.09f);
  world.Destroy(made[30], 0.05f);
  world.Destroy(made[12]);
  // T5 keeps the place of its first request, even though this one falls due earlier.
  world.Destroy(made[5], 0.07f);                               // twice: goes once
  for (int i = 20; i < 30; ++i) world.Destroy(made[i], 5.0f);  // later
  world.Step(0.1f);
  // Sorted by due time this would be T12 (0 s), T30 (0.05 s), T5 (0.07 s); the expected list
  // follows the requests instead.
  EXPECT_EQ(Ticker::gone, (std::vector<std::string>{"T5", "T30", "T12"}));
  // Cleared right before a single step, so the count equals the number of live tickers: 40 - 3 =
  // 37, with the ten delayed ones still running.
  Ticker::ticks = 0;
  world.Step(0.1f);
  EXPECT_EQ(Ticker::ticks, 37) << "the rest still run, the gone ones not";
  // Six seconds of steps pass the 5 s delay of T20 to T29, giving 3 + 10 = 13 destroyed and 40 -
  // 13 = 27 left.
  for (int i = 0; i < 60; ++i) world.Step(0.1f);
  EXPECT_EQ(Ticker::gone.size(), 13u);
  Ticker::ticks = 0;
  world.Step(0.1f);
  EXPECT_EQ(Ticker::ticks, 27);
}

TEST_F(ObjectsTest, DestroyingAParentTakesItsChildren) {
  GameObject* parent = world.CreateObject("Parent");
  GameObject* child = world.CreateObject("Child", parent->transform());
  child->AddComponent<Marker>();
  Ref<GameObject> childRef = child;
  // Only the parent is named; the child's OnDestroy still has to run, and no object may remain in
  // the world.
  world.Destroy(parent);
  world.Step(0.016f);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(ObjectsTest, CloneRemapsReferencesInsideTheHierarchy) {
  GameObject* tmpl = world.CreateTemplate("Heli");
  GameObject* rotor = world.CreateObject("Rotor", tmpl->transform());
  GameObject* gun = world.CreateObject("Gun", tmpl->transform());
  GameObject* outside = world.CreateObject("Outside");
  auto* p = gun->AddComponent<Pointer>();
  p->target = rotor;
  p->targetTransform = outside->transform();
  p->value = 7;

  GameObject* clone = world.Instantiate(*tmpl, {1, 2, 3}, Identity());
  EXPECT_EQ(clone->name(), "Heli(Clone)");
  EXPECT_EQ(clone->transform()->position(), Vector3(1, 2, 3));
  Transform* cloneGun = clone->transform()->Find("Gun");
  ASSERT_NE(cloneGun, nullptr);
  auto* cp = cloneGun->gameObject()->GetComponent<Pointer>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->value, 7);
  // The copied reference leads to the clone's own Rotor, not the template's, because its target
  // was copied along with it.
  EXPECT_EQ(cp->target.get(), clone->transform()->Find("Rotor")->gameObject());
  EXPECT_NE(cp->target.get(), rotor);
  EXPECT_EQ(cp->targetTransform.get(), outside->transform()) << "outside refs stay";
  // Templates never show up in lookups.
  EXPECT_EQ(world.Find("Heli"), nullptr);
  EXPECT_EQ(world.Find("Heli(Clone)"), clone);
}

TEST_F(ObjectsTest, LookupsFollowNamesTagsAndActivity) {
  GameObject* a = world.CreateObject("Player");
  a->SetTag("Player");
  GameObject* b = world.CreateObject("Enemy1");
  b->SetTag("Enemy");
  GameObject* c = world.CreateObject("Enemy2");
  c->SetTag("Enemy");
  EXPECT_EQ(world.Find("Player"), a);
  EXPECT_EQ(world.FindWithTag("Player"), a);
  EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 2u);
  // An inactive object drops out of tag lookups, leaving Enemy1; retagging that one then empties
  // the result.
  c->SetActive(false);
  EXPECT_EQ(world.FindGameObjectsWithTag("Enemy").size(), 1u);
  b->SetTag("Untagged");
  EXPECT_TRUE(world.FindGameObjectsWithTag("Enemy").empty());
  a->SetName("Hero");
  EXPECT_EQ(world.Find("Player"), nullptr);
  EXPECT_EQ(world.Find("Hero"), a);
  GameObject* child = world.CreateObject("weapon", a->transform());
  world.CreateObject("Bullet", child->transform());
  EXPECT_NE(world.Find("Hero/weapon/Bullet"), nullptr);
  EXPECT_NE(world.Find("/Hero/weapon/Bullet"), nullptr);
  // A leading slash anchors the path at a root object, and weapon is a child of Hero.
  EXPECT_EQ(world.Find("/weapon/Bullet"), nullptr);
  auto* m = b->AddComponent<Marker>();
  EXPECT_EQ(world.FindObjectOfType<Marker>(), m);
  // Disabling the component is enough to hide it from the type lookup, though its object stays
  // active.
  m->SetEnabled(false);
  EXPECT_EQ(world.FindObjectOfType<Marker>(), nullptr);
}

TEST_F(ObjectsTest, SetParentKeepsTheWorldPose) {
  GameObject* parent = world.CreateObject("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetRotation(Euler(0, 90, 0));
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = world.CreateObject("C");
  child->transform()->SetPosition({10, 0, 5});
  // The local values must change to hold the world pose: the 5 units along world +z become 2.5
  // along the parent's -x, since the parent is turned 90 degrees and scaled by 2, and the local
  // scale becomes 0.5.
  child->transform()->SetParent(parent->transform());
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.z, 5, 1e-4);
  EXPECT_NEAR(glm::length(child->transform()->lossyScale() - Vector3(1)), 0, 1e-4);
  // +z of the parent points along world +x.
  Vector3 f = parent->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_EQ(parent->transform()->GetChild(0), child->transform());
  EXPECT_EQ(parent->transform()->Find("C"), child->transform());
}

}  // namespace
}  // namespace sw
