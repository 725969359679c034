/*
 * Steps a World by hand with chosen time deltas and checks what runs in a frame, in which order
 * and on which clock. Early and Late append the names of their hooks to the shared calls list,
 * which tests clear before the part they measure. Timed counts finished routines and ticks
 * instead. Apart from activation hooks, which run inside SetActive, the effects show up only after
 * world.Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace sw {
namespace {

std::vector<std::string> calls;

class Early : public Behaviour {
 public:
  void Awake() override { calls.push_back("Early.Awake"); }
  void Start() override { calls.push_back("Early.Start"); }
  void Update() override { calls.push_back("Early.Update"); }
  // A lower order updates first, so Early goes ahead of Late, which keeps the default.
  static void Describe(TypeInfo<Early>& t) { t.Order(-10); }
};

class Late : public Behaviour {
 public:
  void Awake() override { calls.push_back("Late.Awake"); }
  void OnEnable() override { calls.push_back("Late.OnEnable"); }
  void Start() override { calls.push_back("Late.Start"); }
  void Update() override { calls.push_back("Late.Update"); }
  static void Describe(TypeInfo<Late>&) {}
};

class Timed : public Behaviour {
 public:
  int resumed = 0;
  int ticks = 0;
  std::vector<float> tickTimes;
  Routine Delay(float s) {
    co_await WaitForSeconds(s);
    // Reached only if the wait runs out, so a routine that is cut off leaves the count alone.
    ++resumed;
  }
  void Tick() {
    ++ticks;
    tickTimes.push_back(Time::time());
  }
  // Delay adds 1 and the rest of the chain adds 10, so a total of 11 shows that both parts ran.
  Routine Chain() {
    co_await NextFrame();
    co_await Wait(Delay(0.5f));
    resumed += 10;
  }
  // Invoke and InvokeRepeating find a method by the name registered here, not by its C++ name.
  static void Describe(TypeInfo<Timed>& t) { t.Method("Tick", &Timed::Tick); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    auto& r = TypeRegistry::Get();
    r.Register<Early, Behaviour>("Early");
    r.Register<Late, Behaviour>("Late");
    r.Register<Timed, Behaviour>("Timed");
  }
  void Run(float seconds, float dt = 1 / 60.0f) {
    // Rounds to the nearest whole step, so a quotient that falls just short of a whole number does
    // not lose one: 3.05 s at 1/60 s gives 183 steps.
    int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) world.Step(dt);
  }
  World world;
};

TEST_F(FrameTest, StartRunsOnceBeforeTheFirstUpdateInScriptOrder) {
  std::vector<GameObject*> roots;
  GameObject* a = world.CreateObject("A");
  GameObject* b = world.CreateObject("B");
  // Built like a scene load: components first, then awake in script order.
  a->SetActive(false);
  b->SetActive(false);
  a->AddComponent<Late>();
  b->AddComponent<Early>();
  calls.clear();
  a->SetActive(true);
  b->SetActive(true);
  // The hooks run within each SetActive call, so they follow the order of the calls and not the
  // script order. Early does not override OnEnable and therefore leaves no entry for it.
  EXPECT_EQ(calls, (std::vector<std::string>{"Late.Awake", "Late.OnEnable", "Early.Awake"}));
  calls.clear();
  world.Step(1 / 60.0f);
  world.Step(1 / 60.0f);
  // Starts come in order of activation, all of them before the first Update. Updates go by script
  // order, and the second step has no Start.
  EXPECT_EQ(calls, (std::vector<std::string>{"Late.Start", "Early.Start", "Early.Update",
                                             "Late.Update", "Early.Update", "Late.Update"}));
}

// One run of a 2 s wait: runFor is unscaled time, and resumed says whether the wait should be over
// by then. At scale 0.5, 3.9 s give 1.95 s of game time, too little, while 4.1 s give 2.05 s.
struct RoutineCase {
  float timeScale;
  float runFor;
  bool resumed;
};

TEST_F(FrameTest, WaitForSecondsCountsGameTime) {
  for (RoutineCase c : {RoutineCase{1.0f, 2.1f, true}, RoutineCase{1.0f, 1.9f, false},
                        RoutineCase{0.5f, 3.9f, false}, RoutineCase{0.5f, 4.1f, true},
                        RoutineCase{0.0f, 100.0f, false}}) {
    // Each case gets its own world, so clock, scale and routines start afresh.
    World w;
    auto* t = w.CreateObject("T")->AddComponent<Timed>();
    w.time().timeScale = c.timeScale;
    t->StartCoroutine(t->Delay(2.0f));
    int n = static_cast<int>(c.runFor * 60 + 0.5f);
    for (int i = 0; i < n; ++i) w.Step(1 / 60.0f);
    EXPECT_EQ(t->resumed == 1, c.resumed) << "scale " << c.timeScale << " for " << c.runFor;
  }
}

TEST_F(FrameTest, RoutinesEndWithTheirOwner) {
  auto* t = world.CreateObject("T")->AddComponent<Timed>();
  t->StartCoroutine(t->Delay(1.0f));
  t->gameObject()->SetActive(false);
  t->gameObject()->SetActive(true);
  Run(2);
  EXPECT_EQ(t->resumed, 0) << "switching the object off ends its routines";
  t->StartCoroutine(t->Chain());
  Run(1);
  EXPECT_EQ(t->resumed, 11) << "nested routine, then the rest of the outer one";
}

TEST_F(FrameTest, StopCoroutineEndsOnlyTheRoutineItNames) {
  auto* t = world.CreateObject("T")->AddComponent<Timed>();
  auto* other = world.CreateObject("U")->AddComponent<Timed>();
  const RoutineHandle first = t->StartCoroutine(t->Delay(1.0f));
  const RoutineHandle second = t->StartCoroutine(t->Delay(2.0f));
  ASSERT_TRUE(first && second);
  other->StopCoroutine(first);  // not its routine
  Run(0.5f);
  t->StopCoroutine(second);
  t->StopCoroutine(RoutineHandle());
  Run(2.0f);
  // 2.5 s have passed, longer than both delays, so the second routine would have made this 2 had
  // it not been stopped.
  EXPECT_EQ(t->resumed, 1) << "the first ran to its end, the stopped one never finished";
  t->StopCoroutine(first);  // finished already: nothing to do
  t->gameObject()->SetActive(false);
  EXPECT_FALSE(t->StartCoroutine(t->Delay(1.0f))) << "refused on an inactive object";
}

TEST_F(FrameTest, InvokeRepeatingCallsAtOnceThenEverySecond) {
  auto* t = world.CreateObject("T")->AddComponent<Timed>();
  t->InvokeRepeating("Tick", 0, 1);
  world.Step(1 / 60.0f);
  EXPECT_EQ(t->ticks, 1);
  Run(3.05f);
  // The first call came in the step above; the next 3.05 s add those at 1, 2 and 3 s. The extra
  // 0.05 s keeps the last one clear of rounding.
  EXPECT_EQ(t->ticks, 4);
  world.time().timeScale = 0;
  Run(5);
  EXPECT_EQ(t->ticks, 4) << "game time stands still";
  world.time().timeScale = 1;
  t->CancelInvoke();
  Run(3);
  EXPECT_EQ(t->ticks, 4);
  Log::Capture log;
  // An unknown name is reported by the call itself; no step is needed.
  t->Invoke("NoSuchMethod", 0);
  EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(FrameTest, FixedStepsFollowGameTime) {
  class Counter : public Behaviour {
   public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    static void Describe(TypeInfo<Counter>&) {}
  };
  TypeRegistry::Get().Register<Counter, Behaviour>("FrameTest.Counter");
  auto* c = world.CreateObject("C")->AddComponent<Counter>();
  Run(1.0f);
  // 50 steps in a second mean a fixed step of 0.02 s. At half scale the next second adds 25.
  EXPECT_EQ(c->steps, 50);
  world.time().timeScale = 0.5f;
  Run(1.0f);
  EXPECT_EQ(c->steps, 75);
  // A stall runs at most the catch-up cap of game time.
  world.time().timeScale = 1;
  world.Step(3.0f);
  // Only 5 steps are added for a 3 s frame, so the cap is 0.1 s of game time instead of the 150
  // steps a full catch-up would take.
  EXPECT_EQ(c->steps, 80);
}

TEST_F(FrameTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Behaviour {
   public:
    Ref<GameObject> gone;
    // The reference is never set, so using it throws in each Update.
    void Update() override { (void)gone->name(); }
    static void Describe(TypeInfo<Thrower>&) {}
  };
  TypeRegistry::Get().Register<Thrower, Behaviour>("FrameTest.Thrower");
  world.CreateObject("X")->AddComponent<Thrower>();
  auto* late = world.CreateObject("L")->AddComponent<Late>();
  (void)late;
  Log::Capture log;
  calls.clear();
  world.Step(1 / 60.0f);
  EXPECT_TRUE(log.Contains("Update of FrameTest.Thrower on /X"));
  // Late sits on another object, so its Update shows that the exception ended one hook and not the
  // whole pass.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Late.Update"), calls.end());
}

}  // namespace
}  // namespace sw
