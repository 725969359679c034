/*
 * Exercises the physics layer the way game code meets it: objects, colliders and bodies go into a
 * World, the World is stepped a fixed number of times, and poses, velocities, query hits and
 * callbacks are then compared with values worked out by hand. Two small behaviours help, one that
 * records callbacks and can act from inside them, and one that pushes its body from FixedUpdate.
 * The Physics queries and ignore calls take no world argument, so a case that builds its own World
 * makes it current before using them. Many cases query without stepping after a change, so the
 * position of each step is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/DebugDraw.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace sw {
namespace {

// Fifty of these make a second, so step counts below read as time: 60 steps are 1.2 s and 150 are
// 3 s.
constexpr float kDt = 0.02f;  // one frame of this length runs exactly one fixed step

// Counts what an object hears from the physics world.
class Listener : public Behaviour {
 public:
  // Collision and trigger counts are kept apart, so a case can tell a solid hit from a pass
  // through a trigger.
  int enters = 0, stays = 0, exits = 0;
  int triggerEnters = 0, triggerExits = 0;
  std::vector<std::string> others;  // names of the other objects on enter
  // These hold the values of the latest enter. The normal and point keep their earlier value when
  // an enter arrives without contacts.
  Vector3 lastNormal{0, 0, 0}, lastPoint{0, 0, 0}, lastRelative{0, 0, 0};  // on enter
  // What the listener does to the world from inside an enter callback. The Now values act while
  // the callback is still running; DestroyOtherLater goes through World::Destroy instead.
  enum class Action {
    None,
    DestroyOtherNow,
    DestroyOtherLater,
    DestroySelfNow,
    DisableOther,
    SpawnBody
  };
  Action action = Action::None;

  // Records everything first and acts last, because Act may destroy this listener or the other
  // object. Nothing after Act may touch a member or the collision.
  void OnCollisionEnter(const Collision& c) override {
    ++enters;
    others.push_back(c.gameObject->name());
    if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
    if (!c.contacts.empty()) lastPoint = c.contacts[0].point;
    lastRelative = c.relativeVelocity;
    Act(*c.collider);
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision&) override { ++exits; }
  // Shares the others list with solid contacts and, like the collision callback, reads the name
  // before Act can remove its owner.
  void OnTriggerEnter(Collider& other) override {
    ++triggerEnters;
    others.push_back(other.gameObject()->name());
    Act(other);
  }
  void OnTriggerExit(Collider&) override { ++triggerExits; }
  static void Describe(TypeInfo<Listener>&) {}

 private:
  // Runs inside a physics callback, so each change it makes happens while the world is still
  // reporting contacts. After DestroySelfNow the listener's own object is gone, so no branch may
  // use a member past that call.
  void Act(Collider& other) {
    World& w = world();
    switch (action) {
      case Action::None:
        break;
      case Action::DestroyOtherNow:
        w.DestroyImmediate(other.gameObject());
        break;
      case Action::DestroyOtherLater:
        w.Destroy(other.gameObject());
        break;
      case Action::DestroySelfNow:
        w.DestroyImmediate(gameObject());
        break;
      case Action::DisableOther:
        other.SetEnabled(false);
        break;
      case Action::SpawnBody: {
        // The counter has already gone up when this runs, so the first two enters spawn a body and
        // the third stops. Without the limit, each spawned body touching the listener could cause
        // another enter and another spawn.
        if (enters + triggerEnters > 2) break;
        GameObject* go = w.CreateObject("spawned");
        go->transform()->SetPosition({0, 0.5f, 0});  // inside the others: more contacts at once
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        break;
      }
    }
  }
};

// Pushes once, from FixedUpdate, as game scripts do.
class Pusher : public Behaviour {
 public:
  Vector3 amount{0, 0, 0};
  ForceMode mode = ForceMode::Force;
  bool done = false;
  // The done flag limits the push to the first fixed step, so any further change in velocity must
  // come from the physics side.
  void FixedUpdate() override {
    if (done) return;
    // The result is used unchecked, so a Pusher needs a Rigidbody on the same object before its
    // first step.
    GetComponent<Rigidbody>()->AddForce(amount, mode);
    done = true;
  }
  static void Describe(TypeInfo<Pusher>&) {}
};

// Gives each test a fresh World, since gtest builds a new fixture object per test, plus helpers
// that place common objects in it.
class PhysicsTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the physics types and both test behaviours
  // are registered before an object is given one.
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    TypeRegistry::Get().Register<Listener, Behaviour>("PhysicsTest.Listener");
    TypeRegistry::Get().Register<Pusher, Behaviour>("PhysicsTest.Pusher");
  }
  void SetUp() override { world.MakeCurrent(); }

  // The position is set after parenting and is in world terms, so a child is placed by where it
  // stands and not by its offset from the parent.
  GameObject* Object(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
    GameObject* go = world.CreateObject(name, parent);
    go->transform()->SetPosition(pos);
    return go;
  }
  // Has no Rigidbody, so gravity leaves it in place. The position is the centre: a ground at y =
  // -0.5 with height 1 has its top at y = 0.
  GameObject* StaticBox(const std::string& name, const Vector3& pos, const Vector3& size) {
    GameObject* go = Object(name, pos);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  // The box keeps its default 1 m size, so it rests with its centre at y = 0.5 on a ground whose
  // top is at 0.
  Rigidbody* DynamicBox(const std::string& name, const Vector3& pos, float mass = 1) {
    GameObject* go = Object(name, pos);
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }

  World world;
};

// The centre falls from 3 to 0.5, which takes about sqrt(2 * 2.5 / 9.81) = 0.71 s, or 36 steps.
// The 200 steps run leave more than 3 s for bounce and sliding to die out.
TEST_F(PhysicsTest, BoxDroppedOnGroundComesToRest) {
  for (bool meshGround : {true, false}) {
    SCOPED_TRACE(meshGround ? "mesh plane" : "box ground");
    World w;
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("ground");
    if (meshGround) {
      ground->AddComponent<MeshCollider>()->shape = "plane";
    } else {
      // Puts the top face at y = 0, level with the mesh plane, so both kinds of ground share the
      // expected heights below.
      ground->transform()->SetPosition({0, -0.5f, 0});
      ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    }
    GameObject* box = w.CreateObject("box");
    box->transform()->SetPosition({0.3f, 3, -0.2f});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    for (int i = 0; i < 200; ++i) w.Step(kDt);
    const Vector3 p = box->transform()->position();
    EXPECT_NEAR(p.y, 0.5f, 0.03f);
    EXPECT_NEAR(p.x, 0.3f, 0.01f);
    EXPECT_NEAR(p.z, -0.2f, 0.01f);
    EXPECT_LT(Magnitude(rb->velocity()), 0.05f);
    EXPECT_LT(Angle(box->transform()->rotation(), Identity()), 1.0f);
    // Hands the role of current world back before w is destroyed at the end of the iteration.
    world.MakeCurrent();
  }
}

// The three boxes stand in a row along z, with front faces at 9 (trigger), 29 and 35, so the
// expected hit depends on which of them the distance, mask and trigger mode let through.
TEST_F(PhysicsTest, RaycastTakesNearestWithinDistanceAndMask) {
  GameObject* near = StaticBox("near", {0, 0, 29.5f}, {2, 2, 1});  // front face at 29 m
  StaticBox("far", {0, 0, 35.5f}, {2, 2, 1});                      // front face at 35 m
  GameObject* trigger = StaticBox("trigger", {0, 0, 10}, {2, 2, 2});
  trigger->GetComponent<BoxCollider>()->isTrigger = true;
  near->SetLayer(8);
  // Every layer except 8, which hides the near box and leaves the far one visible.
  const int notNear = ~Physics::LayerMask(8);
  struct Case {
    float maxDistance;
    int mask;
    QueryTriggers triggers;
    const char* expect;  // null: no hit
    float distance;
  } cases[] = {
      {kInfinity, kAllLayers, QueryTriggers::Ignore, "near", 29},
      {30, kAllLayers, QueryTriggers::Ignore, "near", 29},
      {28, kAllLayers, QueryTriggers::Ignore, nullptr, 0},
      {30, notNear, QueryTriggers::Ignore, nullptr, 0},
      {kInfinity, notNear, QueryTriggers::Ignore, "far", 35},
      {kInfinity, kAllLayers, QueryTriggers::Collide, "trigger", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("maxDistance ") + std::to_string(c.maxDistance) + " mask " +
                 std::to_string(c.mask));
    RaycastHit hit;
    // The direction has length 2 on purpose: distances are expected in metres along the ray, so
    // the near face must come back as 29 and not as 14.5.
    const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.expect != nullptr);
    // A miss has nothing more to compare, and hit is not read.
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  }

  std::vector<RaycastHit> all;
  // The ray crosses all three boxes, but the trigger is left out by default, so two hits remain.
  // The indices below also require them in order of distance.
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, all, 100), 2);
  EXPECT_EQ(all[0].gameObject->name(), "near");
  EXPECT_EQ(all[1].gameObject->name(), "far");

  // A collider switched off is not hit; the 30 m ray then finds nothing.
  near->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 30.0f));
}

// One body carries a box shifted to x -2..-1 and, on a child object, a sphere covering x 1..2. A
// query must name the single collider it touches, not just the body.
TEST_F(PhysicsTest, OverlapSphereReportsEachColliderOfACompoundBody) {
  GameObject* body = Object("body", {0, 0, 0});
  auto* box = body->AddComponent<BoxCollider>();
  box->center = {-1.5f, 0, 0};
  GameObject* child = Object("child", {1.5f, 0, 0}, body->transform());
  auto* sphere = child->AddComponent<SphereCollider>();
  // Added after both colliders, so the body has to take up shapes that already exist, including
  // the one on the child.
  auto* rb = body->AddComponent<Rigidbody>();
  rb->useGravity = false;
  StaticBox("wall", {0, 0, 5}, {1, 1, 1});

  // The query at the origin with radius 1.2 reaches past x = 1 on both sides and finds both, while
  // 0.5 falls in the gap. From x = 2.2 a radius of 0.3 reaches 1.9, just inside the sphere. From y
  // = 0.9 a radius of 0.5 reaches 0.4, below the box top at 0.5.
  struct Case {
    Vector3 centre;
    float radius;
    std::vector<Collider*> expect;
  } cases[] = {
      {{0, 0, 0}, 1.2f, {box, sphere}},
      {{0, 0, 0}, 0.5f, {}},
      {{2.2f, 0, 0}, 0.3f, {sphere}},
      {{-1.5f, 0.9f, 0}, 0.5f, {box}},
  };
  std::vector<Collider*> out;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    Physics::OverlapSphere(c.centre, c.radius, out);
    // Equal size together with every expected collider being found means the result is exactly the
    // expected set, in whatever order.
    EXPECT_EQ(out.size(), c.expect.size());
    for (Collider* e : c.expect)
      EXPECT_NE(std::find(out.begin(), out.end(), e), out.end()) << e->gameObject()->name();
  }
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(sphere->attachedRigidbody(), rb);
  EXPECT_EQ(world.Get<PhysicsWorld>().bodyCount(), 2u);  // the body and the wall
}

TEST_F(PhysicsTest, ExplosionFallsOffLinearlyAndLifts) {
  // Body of 2 kg at 3 m from a 100 N blast of radius 10 m: 70 N along the line from the lowered
  // centre. As a Force it acts for one step: dv = 70 * 0.02 / 2 = 0.7 m/s.
  const float r10 = std::sqrt(10.0f);
  // Falloff uses the distance from the true blast centre to the body's centre: 1 - 3/10 = 0.7.
  // Lift changes the direction alone: lowering the centre by 1 turns the line to (3, 0, 0) into
  // (3, 1, 0), of length sqrt(10). At 5 m the strength is 50, divided by the mass for Impulse but
  // not for VelocityChange.
  struct Case {
    Vector3 at;
    float upwards;
    ForceMode mode;
    Vector3 expect;
  } cases[] = {
      {{3, 0, 0}, 0, ForceMode::Force, {0.7f, 0, 0}},
      {{3, 0, 0}, 1, ForceMode::Force, {0.7f * 3 / r10, 0.7f / r10, 0}},
      {{0, 0, -5}, 0, ForceMode::Impulse, {0, 0, -25}},  // 100 * 0.5 / 2
      {{0, 0, -5},
       2,
       ForceMode::VelocityChange,
       {0, 50 * 2 / std::sqrt(29.0f), -50 * 5 / std::sqrt(29.0f)}},
      {{12, 0, 0}, 0, ForceMode::Impulse, {0, 0, 0}},  // outside the radius
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " up " << c.upwards);
    World w;
    w.MakeCurrent();
    GameObject* go = w.CreateObject("body");
    go->transform()->SetPosition(c.at);
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 2;
    // With gravity off, the blast is the one thing that changes the velocity in the step that
    // follows.
    rb->useGravity = false;
    rb->AddExplosionForce(100, {0, 0, 0}, 10, c.upwards, c.mode);
    w.Step(kDt);
    const Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expect.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expect.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expect.z, 1e-4f);
    world.MakeCurrent();
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityOnceByTheirRule) {
  const Vector3 f{10, 0, -4};
  const float m = 4;
  // With these numbers the x velocity gains 10 * 0.02 / 4 = 0.05 for Force, 0.2 for Acceleration,
  // 2.5 for Impulse and 10 for VelocityChange: the first two scale with the step, the first and
  // third with the mass.
  struct Case {
    ForceMode mode;
    Vector3 dv;
  } cases[] = {
      {ForceMode::Force, f * kDt / m},
      {ForceMode::Acceleration, f * kDt},
      {ForceMode::Impulse, f / m},
      {ForceMode::VelocityChange, f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    World w;
    w.MakeCurrent();
    GameObject* go = w.CreateObject("body");
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = m;
    rb->useGravity = false;
    // The push is made from FixedUpdate inside the step, and the velocity is read right after that
    // step, so a force added there must count in the same step.
    auto* p = go->AddComponent<Pusher>();
    p->amount = f;
    p->mode = c.mode;
    w.Step(kDt);
    // Reads the velocity after the first step and again after the second. A force left in the
    // accumulator would double the value on the second reading.
    for (int step = 0; step < 2; ++step) {  // the push does not linger
      EXPECT_NEAR(rb->velocity().x, c.dv.x, 1e-5f);
      EXPECT_NEAR(rb->velocity().z, c.dv.z, 1e-5f);
      w.Step(kDt);
    }
    world.MakeCurrent();
  }
}

TEST_F(PhysicsTest, FrozenAxesHoldAgainstForcesAndGravity) {
  namespace C = RigidbodyConstraints;
  // The impulse of 50 along z acts 0.5 m to the side in x, so its torque is (0, -25, 0), purely
  // about y. Freezing that one rotation axis is therefore enough to stop the turn, just as
  // freezeRotation does.
  struct Case {
    int constraints;
    bool freezeRotation;
    bool turns, falls;
  } cases[] = {
      {C::None, false, true, true},
      {C::None, true, false, true},
      {C::FreezeRotationY, false, false, true},
      {C::FreezePositionY, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.constraints << " " << c.freezeRotation);
    World w;
    w.MakeCurrent();
    GameObject* go = w.CreateObject("body");
    go->transform()->SetPosition({0, 10, 0});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->constraints = c.constraints;
    rb->freezeRotation = c.freezeRotation;
    // Pushed sideways at a corner: a spin about y.
    rb->AddForceAtPosition({0, 0, 50}, {0.5f, 10, 0}, ForceMode::Impulse);
    // In 0.2 s a free body drops about 0.2 m, which clears the 9.9 threshold from a start at 10.
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_EQ(Angle(go->transform()->rotation(), Identity()) > 1.0f, c.turns);
    EXPECT_EQ(go->transform()->position().y < 9.9f, c.falls);
    // Holds in all four cases: no constraint here covers z, so the sideways push must still move
    // the body.
    EXPECT_GT(go->transform()->position().z, 1.0f);
    world.MakeCurrent();
  }
}

TEST_F(PhysicsTest, SleepHoldsABodyUntilWokenOrPushed) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* resting = DynamicBox("resting", {0, 0.5f, 0});
  Rigidbody* floating = DynamicBox("floating", {5, 5, 0});
  // After this step the floating box has started to fall, so Sleep has to stop a body that is
  // already moving.
  Steps(1);
  floating->Sleep();
  const float held = floating->position().y;
  Steps(150);  // 3 s: the resting box settles and falls asleep by itself
  EXPECT_TRUE(resting->IsSleeping());
  EXPECT_TRUE(floating->IsSleeping());
  // Compared exactly, since a sleeping body's pose must not change at all, not even by rounding.
  EXPECT_EQ(floating->position().y, held);
  floating->WakeUp();
  // No WakeUp here: the push itself has to wake the body.
  resting->AddForce({0, 0, 100}, ForceMode::Impulse);
  // Five steps of free fall from rest come to about 9.81 * 0.02 * 0.02 * 15 = 0.059 m, enough to
  // pass the 0.03 m check.
  Steps(5);
  EXPECT_FALSE(floating->IsSleeping());
  EXPECT_LT(floating->position().y, held - 0.03f);  // falling again
  EXPECT_FALSE(resting->IsSleeping());
  EXPECT_GT(resting->position().z, 0.5f);
}

// Resting bodies are left alone while asleep; whatever moves them by hand must still reach
// Bullet: their own transform, in world or local terms, or a parent's.
TEST_F(PhysicsTest, SleepingBodyFollowsMovesByHand) {
  // The three ways end at the same pose. The holder stands at the origin, so local and world
  // positions agree, and shifting the holder by 3 carries the box along by 3.
  enum class Move { World, Local, Parent };
  for (Move move : {Move::World, Move::Local, Move::Parent}) {
    SCOPED_TRACE(static_cast<int>(move));
    World w;
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* holder = w.CreateObject("holder");
    GameObject* box = w.CreateObject("box", holder->transform());
    box->transform()->SetPosition({0, 0.5f, 0});
    box->AddComponent<BoxCollider>();
    auto* rb = box->AddComponent<Rigidbody>();
    for (int i = 0; i < 150; ++i) w.Step(kDt);
    // The moves below prove something about sleeping bodies just if this one is asleep, so the
    // test stops here otherwise.
    ASSERT_TRUE(rb->IsSleeping());
    if (move == Move::World) box->transform()->SetPosition({3, 0.5f, 0});
    if (move == Move::Local) box->transform()->SetLocalPosition({3, 0.5f, 0});
    if (move == Move::Parent) holder->transform()->SetPosition({3, 0, 0});
    w.Step(kDt);
    EXPECT_NEAR(rb->position().x, 3, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject, box);
    // The ray down at the old place has to pass where the box lay and reach the ground.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject, ground);  // nothing left where it slept
  }
}

// Contacts are followed only where some component listens, asleep or awake; listeners that
// come and go mid-contact hear an enter then stays, and the pair is dropped when they go.
TEST_F(PhysicsTest, ContactEventsOnlyForPairsSomeoneHears) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* heard = DynamicBox("heard", {0, 0.5f, 0});
  Rigidbody* quiet = DynamicBox("quiet", {3, 0.5f, 0});
  // The heard box is given an ear and the quiet one is not, though both rest on the same ground.
  auto* ear = heard->gameObject()->AddComponent<Listener>();
  Steps(150);
  ASSERT_TRUE(heard->IsSleeping());
  ASSERT_TRUE(quiet->IsSleeping());
  EXPECT_EQ(ear->enters, 1);
  // How many stays come before sleep depends on how the box lands, so the check below counts from
  // here.
  const int stays = ear->stays;
  Steps(10);
  EXPECT_EQ(ear->stays, stays + 10);  // asleep, still touching
  // Two boxes touch the ground, but the quiet one has no listener on either side of its contact,
  // so one pair is tracked.
  EXPECT_EQ(world.Get<PhysicsWorld>().pairCount(), 1u);

  // Joins a contact that has long existed. Of the two steps that follow, the first reports enter
  // and the second a stay.
  auto* late = quiet->gameObject()->AddComponent<Listener>();
  Steps(2);
  EXPECT_EQ(late->enters, 1);
  EXPECT_EQ(late->stays, 1);
  EXPECT_EQ(world.Get<PhysicsWorld>().pairCount(), 2u);
  // Destroys the listener component, not the box. ear must not be read after this.
  world.Destroy(ear);
  Steps(2);
  EXPECT_EQ(world.Get<PhysicsWorld>().pairCount(), 1u);
  // Neither adding nor removing listeners may wake a resting body.
  EXPECT_TRUE(heard->IsSleeping());
}

// A layer change reaches queries at once, even for a body that sleeps.
TEST_F(PhysicsTest, LayerChangeOfASleepingBodyReachesQueries) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* box = DynamicBox("box", {0, 0.5f, 0});
  Steps(150);
  ASSERT_TRUE(box->IsSleeping());
  RaycastHit hit;
  // Layer 0 holds both the box and the ground at this point, and the box top at y = 1 is met
  // first.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::LayerMask(0)));
  EXPECT_EQ(hit.rigidbody, box);
  box->gameObject()->SetLayer(8);
  // The hit must be filled in anew: it still names the box from the query above, and the ground
  // has no Rigidbody to report.
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::LayerMask(0)));
  EXPECT_EQ(hit.rigidbody, nullptr);  // through to the ground
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::LayerMask(8)));
}

// A ball crosses the zone twice and is then switched off inside it, while a second ball on the
// same course is paired as ignored with the zone and must go unheard.
TEST_F(PhysicsTest, TriggerEntersOncePerVisitAndNotForIgnoredPair) {
  GameObject* zone = StaticBox("zone", {0, 0, 0}, {1, 1, 1});
  auto* zoneCollider = zone->GetComponent<BoxCollider>();
  zoneCollider->isTrigger = true;
  auto* zoneEar = zone->AddComponent<Listener>();

  // Makes a small ball that starts left of the zone and, without gravity, keeps its height while
  // it crosses.
  auto ball = [&](const std::string& name, float z) {
    GameObject* go = Object(name, {-3, 0, z});
    go->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    return rb;
  };
  Rigidbody* visitor = ball("visitor", 0);
  auto* visitorEar = visitor->gameObject()->AddComponent<Listener>();
  Rigidbody* ghost = ball("ghost", 0.1f);
  Physics::IgnoreCollision(*zoneCollider, *ghost->GetComponent<Collider>());

  visitor->SetVelocity({5, 0, 0});
  ghost->SetVelocity({5, 0, 0});
  // At 5 m/s, 1.2 s covers 6 m, from x = -3 to 3. The ball overlaps the zone for about 1.5 m, some
  // 15 steps, which must still count as one enter.
  Steps(60);  // through and out the other side
  EXPECT_EQ(zoneEar->triggerEnters, 1);
  EXPECT_EQ(zoneEar->triggerExits, 1);
  EXPECT_EQ(visitorEar->triggerEnters, 1);
  EXPECT_EQ(zoneEar->others, std::vector<std::string>{"visitor"});
  EXPECT_NEAR(visitor->velocity().x, 5, 1e-4f);  // triggers do not push

  visitor->SetVelocity({-5, 0, 0});
  Steps(60);
  EXPECT_EQ(zoneEar->triggerEnters, 2);
  EXPECT_EQ(zoneEar->triggerExits, 2);

  // Switched off inside: the zone hears the exit at once.
  visitor->SetVelocity({0, 0, 0});
  // Put straight into the middle of the zone at rest: the enter must come from the overlap alone,
  // without a crossing.
  visitor->SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(zoneEar->triggerEnters, 3);
  visitor->GetComponent<Collider>()->SetEnabled(false);
  // Checked before any step, so the exit has to be delivered from within SetEnabled.
  EXPECT_EQ(zoneEar->triggerExits, 3);
  Steps(2);
  // Further steps must not report the disabled collider as entering again.
  EXPECT_EQ(zoneEar->triggerEnters, 3);
}

// The same drop is run with no rule, with a rule between layers and with a rule between two
// colliders. The first run is the control that shows the ground does stop the box.
TEST_F(PhysicsTest, IgnoredLayersAndPairsFallThrough) {
  enum class Rule { None, Layers, Pair };
  for (Rule rule : {Rule::None, Rule::Layers, Rule::Pair}) {
    SCOPED_TRACE(static_cast<int>(rule));
    World w;
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    auto* groundCollider = ground->AddComponent<BoxCollider>();
    groundCollider->size = {20, 1, 20};
    ground->SetLayer(9);
    GameObject* box = w.CreateObject("box");
    box->transform()->SetPosition({0, 1, 0});
    box->SetLayer(8);
    auto* boxCollider = box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    auto* ear = box->AddComponent<Listener>();
    if (rule == Rule::Layers) Physics::IgnoreLayerCollision(8, 9);
    if (rule == Rule::Pair) Physics::IgnoreCollision(*groundCollider, *boxCollider);
    // In 1.2 s an unhindered fall covers about 7 m, from y = 1 to near -6, so -2 separates falling
    // through from resting at 0.5.
    for (int i = 0; i < 60; ++i) w.Step(kDt);
    if (rule == Rule::None) {
      EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.03f);
      EXPECT_EQ(ear->enters, 1);
    } else {
      EXPECT_LT(box->transform()->position().y, -2.0f);
      EXPECT_EQ(ear->enters, 0);
    }
    world.MakeCurrent();
  }
}

TEST_F(PhysicsTest, PairsIgnoredWithCollidersThatAreGoneDoNotPileUp) {
  // A gun that keeps firing: each round ignores the gun, lives a frame and goes. What is kept
  // stays near the live pairs, and those keep being ignored.
  auto* gun = StaticBox("gun", {0, 0, 0}, {1, 1, 1})->GetComponent<Collider>();
  auto* wall = StaticBox("wall", {0, 0, 5}, {1, 1, 1})->GetComponent<Collider>();
  // A pair whose colliders both live through the whole loop. It must survive whatever clears out
  // the dead ones.
  Physics::IgnoreCollision(*gun, *wall);
  PhysicsWorld& pw = world.Get<PhysicsWorld>();
  Collider* last = nullptr;
  for (int i = 0; i < 3000; ++i) {
    GameObject* round = Object("round", {0, 0, 0});
    last = round->AddComponent<SphereCollider>();
    Physics::IgnoreCollision(*gun, *last);
    world.Destroy(round);
    world.Step(kDt);
  }
  // 3000 rounds were ignored in turn, so a store that kept dead pairs would hold over 3000. The
  // bound is loose and allows dead pairs to stay a while before they are dropped.
  EXPECT_LT(pw.ignoredPairCount(), 600u);
  EXPECT_TRUE(pw.GetIgnoreCollision(*gun, *wall));
  GameObject* round = Object("round", {0, 0, 0});
  last = round->AddComponent<SphereCollider>();
  Physics::IgnoreCollision(*gun, *last);
  // A pair added after the long run must register as well as the first did.
  EXPECT_TRUE(pw.GetIgnoreCollision(*gun, *last));
}

TEST_F(PhysicsTest, DebugShapesLastTheirDuration) {
  world.Get<PhysicsWorld>();
  // The list of shapes is static and shared between tests, so it is emptied before anything is
  // counted.
  DebugDraw::Clear();
  // Given no duration, so it is gone after the next step, which leaves the sphere as the single
  // shape.
  DebugDraw::Line({0, 0, 0}, {1, 0, 0});
  DebugDraw::Sphere({0, 0, 0}, 1, Color::red(), 0.5f);
  world.Step(kDt);
  ASSERT_EQ(DebugDraw::primitives().size(), 1u);
  EXPECT_EQ(DebugDraw::primitives()[0].kind, DebugDraw::Kind::Sphere);
  // The sphere's 0.5 s equals 25 steps; with the step above, 31 have run by the time of the check.
  Steps(30);
  EXPECT_TRUE(DebugDraw::primitives().empty());
}

TEST_F(PhysicsTest, ContactsOfCompoundChildrenReachTheBodyObject) {
  StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* body = Object("body", {0, 2, 0});
  auto* bodyEar = body->AddComponent<Listener>();
  // The collider sits on the child, the body on the parent. The box bottom starts at 1.5 - 0.5 =
  // 1, which gives the 1 m fall used below.
  GameObject* leg = Object("leg", {0, 1.5f, 0}, body->transform());
  leg->AddComponent<BoxCollider>();
  auto* legEar = leg->AddComponent<Listener>();
  body->AddComponent<Rigidbody>();
  Steps(100);
  // One contact is told to two objects: the one that owns the collider and the one that owns the
  // body. Each hears a single enter.
  EXPECT_EQ(bodyEar->enters, 1);
  EXPECT_EQ(legEar->enters, 1);
  EXPECT_GT(bodyEar->stays, 10);
  EXPECT_NEAR(bodyEar->lastNormal.y, 1.0f, 1e-3f);  // from the ground toward the body
  EXPECT_NEAR(bodyEar->lastPoint.y, 0.0f, 0.05f);
  // The ground's velocity minus the body's on landing, after a fall of 1 m: about 4.4 m/s up.
  EXPECT_NEAR(bodyEar->lastRelative.y, std::sqrt(2 * 9.81f), 0.3f);
  // Exact equality, because both listeners are told of the same contact and not of two separate
  // measurements.
  EXPECT_EQ(legEar->lastRelative, bodyEar->lastRelative);
  EXPECT_EQ(bodyEar->others, std::vector<std::string>{"ground"});
}

TEST_F(PhysicsTest, CallbacksMayDestroyDisableOrSpawn) {
  using A = Listener::Action;
  // Each action runs in a World of its own, with listeners on both sides of the contacts, so
  // objects vanish or appear while contacts of the same step are still being reported.
  for (A action : {A::DestroyOtherNow, A::DestroyOtherLater, A::DestroySelfNow, A::DisableOther,
                   A::SpawnBody}) {
    SCOPED_TRACE(static_cast<int>(action));
    World w;
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    auto* ear = ground->AddComponent<Listener>();
    ear->action = action;
    // A Ref compares equal to null once its object is destroyed, which lets the checks below ask
    // about objects that a raw pointer could no longer reach.
    Ref<GameObject> groundRef(ground);
    std::vector<Ref<GameObject>> boxes;
    // Boxes 1 m wide stand 1.5 m apart, so they touch the ground but not one another. All start
    // 0.1 m above it and land together after about 7 steps.
    for (int i = 0; i < 4; ++i) {  // several contacts in the same step
      GameObject* go = w.CreateObject("box" + std::to_string(i));
      go->transform()->SetPosition({i * 1.5f, 0.6f, 0});
      go->AddComponent<BoxCollider>();
      go->AddComponent<Rigidbody>();
      // When spawning is tested the boxes merely listen, so the ground is the one that adds
      // bodies.
      go->AddComponent<Listener>()->action = action == A::SpawnBody ? A::None : action;
      boxes.emplace_back(go);
    }
    for (int i = 0; i < 30; ++i) w.Step(kDt);
    int alive = 0;
    for (auto& b : boxes) alive += b != nullptr;
    switch (action) {
      // Whichever side hears first ends the pair, so the other side may never hear.
      case A::DestroyOtherNow:
      case A::DestroyOtherLater:
      case A::DestroySelfNow:
        // A box that acts first can remove the ground, or the ground that acts first can remove
        // the boxes; in either order one side must be gone.
        EXPECT_TRUE(groundRef == nullptr || alive == 0);
        break;
      case A::DisableOther:
      case A::SpawnBody:
        // Neither action destroys anything, so the four boxes exist still, even if they have
        // fallen through a disabled ground.
        EXPECT_EQ(alive, 4);
        break;
      case A::None:
        break;
    }
    world.MakeCurrent();
  }
}

// Covers kinematic, static and dynamic objects in turn. For the first two no step runs between the
// move and the ray, so the query itself must pick up the new pose.
TEST_F(PhysicsTest, TransformMovedByHandMovesColliderBeforeTheNextQuery) {
  GameObject* lift = StaticBox("lift", {0, 0, 0}, {1, 1, 1});
  auto* rb = lift->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  Steps(1);
  const Vector3 from{5, 10, 0}, down{0, -1, 0};
  EXPECT_FALSE(Physics::Raycast(from, down));
  lift->transform()->SetPosition({5, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(from, down, hit));
  EXPECT_EQ(hit.gameObject, lift);
  // The box is 1 m high and centred on y = 0, so its top is at 0.5.
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);

  // A static collider moved for the first time, directly or through its parent.
  GameObject* rig = Object("rig", {0, 0, 20});
  GameObject* fence = StaticBox("fence", {0, 0, 20}, {1, 1, 1});
  GameObject* panel = StaticBox("panel", {0, 0, 24}, {1, 1, 1});
  // Reparenting keeps the world position, so the panel stands 4 m in z from the rig and follows it
  // to (5, 0, 24).
  panel->transform()->SetParent(rig->transform());
  Steps(1);
  fence->transform()->SetPosition({5, 0, 10});
  ASSERT_TRUE(Physics::Raycast({5, 10, 10}, down, hit));
  EXPECT_EQ(hit.gameObject, fence);
  EXPECT_FALSE(Physics::Raycast({0, 10, 20}, down));
  rig->transform()->SetPosition({5, 0, 20});
  ASSERT_TRUE(Physics::Raycast({5, 10, 24}, down, hit));
  EXPECT_EQ(hit.gameObject, panel);

  // A dynamic body set down by hand lands where it was put.
  Rigidbody* box = DynamicBox("box", {0, 5, 0});
  // Without gravity the step adds no motion, so the pose must match what was set. The step must
  // not write the body's old pose back over the transform.
  box->useGravity = false;
  Steps(1);
  box->transform()->SetPosition({-4, 2, 1});
  Steps(1);
  EXPECT_NEAR(Distance(box->position(), {-4, 2, 1}), 0, 1e-5f);
  EXPECT_NEAR(Distance(box->transform()->position(), {-4, 2, 1}), 0, 1e-5f);
}

// Queries sync only the bodies whose transforms moved since the last query or step: every way
// a pose changes must reach that list, and the list must not lose a move between two queries.
TEST_F(PhysicsTest, QueriesSeeEveryMoveSinceTheLastOne) {
  const Vector3 down{0, -1, 0};
  // What a ray straight down at x finds, by name ("" for nothing).
  auto below = [&](float x, QueryTriggers triggers = QueryTriggers::Ignore) -> std::string {
    // The ray runs from y = 50 to -50, so the highest collider in a column answers. At x = 0 the
    // lift at y = 0 hides the pushed box at -20 and the carried one at -40.
    RaycastHit hit;
    if (!Physics::Raycast({x, 50, 0}, down, hit, 100, kAllLayers, triggers)) return "";
    return hit.gameObject->name();
  };
  // Kinematic, so gravity does not shift them and a change of place comes from the test.
  auto kinematic = [&](const std::string& name, const Vector3& pos, Transform* parent) {
    GameObject* go = Object(name, pos, parent);
    go->AddComponent<BoxCollider>();
    go->AddComponent<Rigidbody>()->isKinematic = true;
    return go;
  };
  GameObject* lift = kinematic("lift", {0, 0, 0}, nullptr);
  GameObject* pushed = kinematic("pushed", {0, -20, 0}, nullptr);
  // A body two levels below an object without one, and a trigger under that body.
  GameObject* rig = Object("rig", {0, -40, 0});
  GameObject* arm = Object("arm", {0, -40, 0}, rig->transform());
  GameObject* carried = kinematic("carried", {0, -40, 0}, arm->transform());
  GameObject* sensor = Object("sensor", {0, -36, 0}, carried->transform());
  sensor->AddComponent<SphereCollider>()->isTrigger = true;
  GameObject* cart = Object("cart", {0, -60, 0});
  Steps(1);
  EXPECT_EQ(below(0), "lift");

  lift->transform()->SetPosition({10, 0, 0});
  EXPECT_EQ(below(10), "lift");
  EXPECT_EQ(below(0), "pushed");
  // Moved twice between queries, then back where a query saw it last.
  lift->transform()->SetPosition({20, 0, 0});
  lift->transform()->SetPosition({30, 0, 0});
  EXPECT_EQ(below(30), "lift");
  lift->transform()->SetPosition({10, 0, 0});
  EXPECT_EQ(below(10), "lift");
  EXPECT_EQ(below(30), "");

  // No step follows before the query, so a move made through the body has to be visible as quickly
  // as one made through the transform.
  pushed->GetComponent<Rigidbody>()->MovePosition({40, 0, 0});
  EXPECT_EQ(below(40), "pushed");

  // Moves the body two levels down to (50, 0, 0) and the sensor, 4 m above it, to y = 4. The
  // default query skips the trigger; the Collide query meets it first.
  rig->transform()->SetPosition({50, 0, 0});
  EXPECT_EQ(below(50), "carried");
  EXPECT_EQ(below(50, QueryTriggers::Collide), "sensor");
  // Half a turn about z swings the sensor from 4 m above the body to 4 m below, so the body is now
  // met first.
  arm->transform()->SetLocalRotation(Euler(0, 0, 180));  // turns the sensor under the body
  EXPECT_EQ(below(50, QueryTriggers::Collide), "carried");

  // Taken under another parent, which then moves; after a step the same holds.
  carried->transform()->SetParent(cart->transform());
  EXPECT_EQ(below(50), "carried");
  // The carried box kept its place at x = 50 when reparented, which is 50 from the cart, so a cart
  // at 10 puts it at 60 and later a cart at 30 puts it at 80.
  cart->transform()->SetPosition({10, -60, 0});
  EXPECT_EQ(below(60), "carried");
  EXPECT_EQ(below(50), "");
  // The old ancestor no longer carries the box, so moving it must place nothing at x = 70.
  rig->transform()->SetPosition({70, 0, 0});
  EXPECT_EQ(below(70), "");
  Steps(1);
  cart->transform()->SetPosition({30, -60, 0});
  EXPECT_EQ(below(80), "carried");

  // What rides on a dynamic body follows it through the step.
  Rigidbody* drone = DynamicBox("drone", {100, -30, 0});
  drone->useGravity = false;
  GameObject* beacon = Object("beacon", {100, -26, 0}, drone->transform());
  beacon->AddComponent<SphereCollider>()->isTrigger = true;
  Steps(1);
  // 10 / 0.02 = 500 m/s, so a single step takes the drone from x = 100 to 110 with the beacon
  // above it.
  drone->SetVelocity({10 / kDt, 0, 0});
  Steps(1);
  EXPECT_EQ(below(110, QueryTriggers::Collide), "beacon");
  EXPECT_EQ(below(100, QueryTriggers::Collide), "");

  // An object moved and then gone before the next query leaves nothing behind it.
  lift->transform()->SetPosition({90, 0, 0});
  // No query runs between the move and the destruction, so the lift is still waiting to be synced
  // when it goes.
  world.DestroyImmediate(lift);
  EXPECT_EQ(below(90), "");
  EXPECT_EQ(below(80), "carried");
}

// Drops a pile of 30 mixed bodies twice from the same seed. With so many contacts, a difference in
// the order they are handled would soon show in the poses.
TEST_F(PhysicsTest, SameRunTwiceGivesBitwiseEqualPoses) {
  auto run = [] {
    // Both runs seed with 7, so they draw the same positions and angles as long as the calls to
    // random() keep their order.
    World w(7);
    w.MakeCurrent();
    GameObject* ground = w.CreateObject("ground");
    ground->AddComponent<MeshCollider>()->shape = "plane";
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 30; ++i) {
      GameObject* go = w.CreateObject("b");
      go->transform()->SetPosition(w.random().InsideUnitSphere() * 2.0f +
                                   Vector3(0, 4 + i * 0.5f, 0));
      go->transform()->SetRotation(Euler(w.random().Range(0.0f, 360.0f), 0, 30));
      if (i % 2)
        go->AddComponent<SphereCollider>();
      else
        go->AddComponent<BoxCollider>();
      bodies.push_back(go->AddComponent<Rigidbody>());
    }
    for (int i = 0; i < 150; ++i) w.Step(kDt);
    std::vector<float> out;
    for (Rigidbody* rb : bodies) {
      const Vector3 p = rb->transform()->position();
      const Quaternion q = rb->transform()->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
  };
  const std::vector<float> a = run();
  const std::vector<float> b = run();
  // The last world made current died inside the lambda, so the fixture's world takes over again.
  world.MakeCurrent();
  // Must hold before memcmp, which reads the same number of bytes from both buffers.
  ASSERT_EQ(a.size(), b.size());
  // Compares bits and not values, so even 0 against -0 counts as a difference.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, SpheresOfOneSizeShareAShapeYetChangeOneByOne) {
  // Where a ray straight down at x first meets a sphere (its top), or -1.
  auto top = [&](float x) {
    // The spheres stand at y = 10, so their tops lie above 10 and cannot be confused with the -1
    // for a miss.
    RaycastHit hit;
    return Physics::Raycast({x, 50, 0}, {0, -1, 0}, hit, 100) ? hit.point.y : -1.0f;
  };
  auto sphere = [&](const std::string& name, float x, bool rigid) {
    GameObject* go = Object(name, {x, 10, 0});
    auto* c = go->AddComponent<SphereCollider>();
    c->radius = 0.5f;
    if (rigid) go->AddComponent<Rigidbody>()->useGravity = false;
    return c;
  };
  SphereCollider* a = sphere("a", 0, true);
  SphereCollider* b = sphere("b", 5, true);
  SphereCollider* still = sphere("still", 10, false);
  // Scale 2 turns the radius of 0.5 into 1, hence a top at 11, although the radius field equals
  // that of the other two.
  still->transform()->SetLocalScale({2, 2, 2});
  Steps(1);
  EXPECT_NEAR(top(0), 10.5f, 1e-3f);
  EXPECT_NEAR(top(5), 10.5f, 1e-3f);
  EXPECT_NEAR(top(10), 11.0f, 1e-3f) << "scaled: a size of its own";
  // Written straight to the field; the step that follows is where the collider is given its new
  // size. Its neighbour b had the same size and must stay as it was.
  a->radius = 1.5f;
  Steps(1);
  EXPECT_NEAR(top(0), 11.5f, 1e-3f);
  EXPECT_NEAR(top(5), 10.5f, 1e-3f) << "the other of the old size keeps it";
  // Once every sphere of a size is gone, a new one of it still gets its own size right.
  world.DestroyImmediate(b->gameObject());
  world.DestroyImmediate(a->gameObject());
  // Created with radius 0.5 and changed before its first step, to a size whose last user was just
  // destroyed.
  sphere("again", 20, true)->radius = 1.5f;
  Steps(1);
  EXPECT_NEAR(top(20), 11.5f, 1e-3f);
  EXPECT_EQ(top(5), -1.0f);
}

// Checks bounds and surface triangles of four collider kinds on one object, under an uneven scale
// of 2 along x and 1 elsewhere.
TEST_F(PhysicsTest, WorldTrianglesCoverTheColliders) {
  GameObject* go = Object("shapes", {10, 0, 0});
  go->transform()->SetLocalScale({2, 1, 1});
  auto* box = go->AddComponent<BoxCollider>();
  box->size = {1, 2, 3};
  box->center = {0, 1, 0};
  auto* sphere = go->AddComponent<SphereCollider>();
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->direction = 2;
  auto* plane = go->AddComponent<MeshCollider>();
  plane->shape = "plane";
  // For the box, width 1 becomes 2, giving x 9..11; height 2 about a centre raised by 1 gives y
  // 0..2; depth 3 gives z -1.5..1.5.
  struct Case {
    Collider* c;
    Vector3 min, max;
  } cases[] = {
      {box, {9, 0, -1.5f}, {11, 2, 1.5f}},
      {sphere, {9, -1, -1}, {11, 1, 1}},   // radius 0.5 by the largest scale, 2
      {capsule, {9, -1, -1}, {11, 1, 1}},  // radius 1, height 2 along z: all caps
      {plane, {0, 0, -5}, {20, 0, 5}},
  };
  std::vector<Vector3> tris;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->type()->name);
    const Bounds b = c.c->worldBounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(b.min[i], c.min[i], 1e-4f);
      EXPECT_NEAR(b.max[i], c.max[i], 1e-4f);
    }
    tris.clear();
    c.c->AppendWorldTriangles(tris);
    ASSERT_EQ(tris.size() % 3, 0u);
    // Every face looks away from the centre.
    const Vector3 mid = b.center();
    // The cross product of two edges gives the side a triangle faces by its winding. Its dot
    // product with the direction from the middle to the face is positive when it looks outward;
    // the strict test also rejects triangles without area.
    for (size_t i = 0; i < tris.size(); i += 3) {
      const Vector3 n = Cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
      const Vector3 face = (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f;
      // The plane is flat and its middle lies in it, so the outward test would give zero. It has
      // to face up instead.
      if (c.c == plane)
        EXPECT_GT(n.y, 0);
      else
        EXPECT_GT(Dot(n, face - mid), 0) << i;
    }
  }
}

// A round at 500 m/s covers 10 m a step: only the swept motion lets it strike a thin plate, and
// a trigger in its path is no wall to it, nor a plate it is told to ignore (its shooter's hull)
// or one on a layer it does not meet.
TEST_F(PhysicsTest, ContinuousRoundStrikesAThinPlateBetweenSteps) {
  enum class Plate { Solid, Trigger, IgnoredPair, IgnoredLayer };
  struct Case {
    bool continuous;
    Plate plate;
    bool strikes;
  } cases[] = {{false, Plate::Solid, false},
               {true, Plate::Solid, true},
               {true, Plate::Trigger, false},
               {true, Plate::IgnoredPair, false},
               {true, Plate::IgnoredLayer, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "continuous " << c.continuous << " plate " << static_cast<int>(c.plate));
    World w;
    w.MakeCurrent();
    GameObject* plate = w.CreateObject("plate");
    // The round's steps end at z = 10 and 20, while the plate spans 14.9 to 15.1, so no step ends
    // in contact with it and the discrete round passes.
    plate->transform()->SetPosition({0, 0, 15});
    auto* box = plate->AddComponent<BoxCollider>();
    box->size = {4, 4, 0.2f};
    box->isTrigger = c.plate == Plate::Trigger;
    GameObject* round = w.CreateObject("round");
    auto* ball = round->AddComponent<SphereCollider>();
    ball->radius = 0.05f;
    auto* rb = round->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->continuous = c.continuous;
    auto* ear = round->AddComponent<Listener>();
    // Both ignore rules are set before the first step, so the sweep has to honour them from the
    // start.
    if (c.plate == Plate::IgnoredPair) Physics::IgnoreCollision(*ball, *box);
    if (c.plate == Plate::IgnoredLayer) {
      plate->SetLayer(9);
      round->SetLayer(8);
      Physics::IgnoreLayerCollision(8, 9);
    }
    rb->SetVelocity({0, 0, 500});
    for (int i = 0; i < 4; ++i) w.Step(kDt);
    // Trigger contacts go to another counter, so enters stays 0 for the trigger plate even if the
    // overlap is reported.
    EXPECT_EQ(ear->enters > 0, c.strikes);
    // Unhindered, four steps carry the round to z = 40; one that struck must still be on the near
    // side of the plate.
    EXPECT_EQ(round->transform()->position().z < 15, c.strikes);
  }
  world.MakeCurrent();
}

}  // namespace
}  // namespace sw
