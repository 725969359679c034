/*
 * Plays short hand-made animation states on a small Hero/Arm/Hand hierarchy and checks which
 * events fire, which state is current and where the transforms end up. The fixture builds the
 * hierarchy and steps the world at 60 frames per second; each test assigns states, starts one and
 * lets time pass. Events reach EventProbe by method name, and its public fields show what arrived.
 * Time moves only through world.Step, so expected values follow from the seconds run, with
 * tolerances for whole frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace sw {
namespace {

// Receives animation events the way game components do.
class EventProbe : public Behaviour {
 public:
  int hits = 0;
  std::string collider;
  int count = 0;
  float scale = 0;
  Animation* switchTo = nullptr;  // Hit starts this state's "idle", like a combo ending

  // Counts first and switches afterwards, so the hit is recorded even when the call replaces the
  // state that is sending the event.
  void Hit() {
    ++hits;
    if (switchTo) switchTo->Play("idle");
  }
  void EnableCollider(std::string name) { collider = std::move(name); }
  void SetCount(int n) { count = n; }
  void SetScale(float s) { scale = s; }
  // Events name their receiver as a string, so a method must be listed here to be reachable. The
  // four differ in parameter type: none, string, int and float.
  static void Describe(TypeInfo<EventProbe>& t) {
    t.Method("Hit", &EventProbe::Hit)
        .Method("EnableCollider", &EventProbe::EnableCollider)
        .Method("SetCount", &EventProbe::SetCount)
        .Method("SetScale", &EventProbe::SetScale);
  }
};

// Events and tracks default to empty, so a test about timing alone needs just a name, a length and
// the loop flag.
AnimationState State(std::string name, float length, bool loop,
                     std::vector<AnimationEvent> events = {},
                     std::vector<AnimationTrack> tracks = {}) {
  AnimationState s;
  s.name = std::move(name);
  s.length = length;
  s.loop = loop;
  s.events = std::move(events);
  s.tracks = std::move(tracks);
  return s;
}

// Key values are Euler angles in degrees; the tests compare the result with Euler(...).
AnimationTrack Rotation(std::string path, std::vector<AnimationKey> keys) {
  return AnimationTrack{std::move(path), "rotation", std::move(keys)};
}

// Tracks address their targets by a path relative to the object with the Animation, so from hero
// they are "Arm" and "Arm/Hand".
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimTypes();
    TypeRegistry::Get().Register<EventProbe, Behaviour>("EventProbe");
    world.MakeCurrent();
    hero = world.CreateObject("Hero");
    arm = world.CreateObject("Arm", hero->transform())->transform();
    hand = world.CreateObject("Hand", arm)->transform();
    probe = hero->AddComponent<EventProbe>();
    anim = hero->AddComponent<Animation>();
    // Nothing plays until a test asks for it, so time and event counts start from a known point.
    anim->playAutomatically = false;
  }
  // Rounds to the nearest whole number of frames, so a float product just under a whole number
  // does not lose one: 0.25 s is 15 steps.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
      world.Step(1.0f / 60);
  }
  static float Degrees(const Quaternion& a, const Quaternion& b) { return Angle(a, b); }

  World world;
  GameObject* hero = nullptr;
  Transform* arm = nullptr;
  Transform* hand = nullptr;
  EventProbe* probe = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimationTest, EventFiresOncePerPlayAtItsTime) {
  anim->states = {State("attack", 1, false, {{0.3f, "Hit", ""}}), State("idle", 1, true)};
  ASSERT_TRUE(anim->Play("attack"));
  Run(0.25f);
  EXPECT_EQ(probe->hits, 0);
  // 0.25 + 0.1 = 0.35 s, just past the event at 0.3.
  Run(0.1f);
  EXPECT_EQ(probe->hits, 1);
  Run(1);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_FALSE(anim->isPlaying());  // a state that does not loop ends after its length
  anim->Play("attack");
  Run(0.5f);
  EXPECT_EQ(probe->hits, 2);
}

// Leaves the state at 0.2 s in three ways, by Play, CrossFade and Stop. During the 0.3 s fade the
// old state would reach 0.5 s if it kept running, past its event at 0.3, and even then the event
// must not fire.
TEST_F(AnimationTest, LeavingTheStateBeforeTheEventSkipsIt) {
  anim->states = {State("attack", 1, false, {{0.3f, "Hit", ""}}), State("idle", 1, true)};
  anim->Play("attack");
  Run(0.2f);
  anim->Play("idle");
  Run(1);
  anim->Play("attack");
  Run(0.2f);
  anim->CrossFade("idle", 0.3f);
  Run(1);
  anim->Play("attack");
  Run(0.2f);
  anim->Stop();
  Run(1);
  EXPECT_EQ(probe->hits, 0);
}

TEST_F(AnimationTest, LoopingStateFiresEachLoop) {
  struct Case {
    float eventTime, run, frame;
    int hits;
  };
  const Case cases[] = {
      {0.3f, 2.0f, 1.0f / 60, 4},  // 0.3, 0.8, 1.3, 1.8
      {0.0f, 1.9f, 1.0f / 60, 4},  // the top of each loop: 0, 0.5, 1.0, 1.5
      {0.5f, 1.9f, 1.0f / 60, 3},  // the end of each loop
      {0.3f, 2.0f, 0.1f, 4},       // coarse frames land on event times and loop ends
      {0.2f, 3.0f, 0.75f, 6},      // frames longer than a loop (clamped to 0.1 s by the world)
  };
  for (const Case& c : cases) {
    probe->hits = 0;
    // Each case names its state "spin", and playing the state that is already playing goes on from
    // where it was. Stopping first makes each case start at time 0.
    anim->Stop();
    anim->states = {State("spin", 0.5f, true, {{c.eventTime, "Hit", ""}})};
    anim->Play("spin");
    // The world shortens long frames, so the loop has to count the time that really passes. For
    // the 0.75 s case that is 0.1 s a step: 30 steps make 3 s, or six loops of 0.5 s.
    const float step = std::min(c.frame, world.time().maximumDeltaTime);
    // The small margin absorbs rounding in the summed t, which could otherwise stop just short of
    // c.run and add a step.
    for (float t = 0; t < c.run - 1e-4f; t += step) world.Step(c.frame);
    EXPECT_EQ(probe->hits, c.hits) << "event at " << c.eventTime << ", frames " << c.frame;
  }
}

// The argument is text in the state and is converted to what the method takes: "7" becomes an int
// and "0.5" a float. A method without parameters is still called, and a name nobody has does no
// harm to the run.
TEST_F(AnimationTest, EventArgumentsFollowTheReceiver) {
  anim->states = {State("throw", 1, false,
                        {{0.1f, "EnableCollider", "rightHand"},
                         {0.2f, "SetCount", "7"},
                         {0.3f, "SetScale", "0.5"},
                         {0.4f, "Hit", "ignored"},
                         {0.5f, "NobodyListens", ""}})};
  anim->Play("throw");
  Run(0.6f);
  EXPECT_EQ(probe->collider, "rightHand");
  EXPECT_EQ(probe->count, 7);
  EXPECT_FLOAT_EQ(probe->scale, 0.5f);
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(AnimationTest, EventThatSwitchesStateStopsTheRest) {
  // Both events are due at 0.2 s. The first one switches to idle, so the second belongs to a state
  // that is no longer playing and count stays 0.
  anim->states = {State("combo", 1, false, {{0.2f, "Hit", ""}, {0.2f, "SetCount", "3"}}),
                  State("idle", 1, true)};
  probe->switchTo = anim;
  anim->Play("combo");
  Run(0.5f);
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->count, 0);
  EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimationTest, PlayingThePlayingStateGoesOn) {
  anim->states = {State("run", 1, true), State("jump", 0.5f, false)};
  // An unknown name returns false and leaves nothing playing.
  EXPECT_FALSE(anim->Play("fly"));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->currentState(), "");
  anim->Play("run");
  Run(0.4f);
  EXPECT_TRUE(anim->Play("run"));
  EXPECT_TRUE(anim->CrossFade("run"));
  EXPECT_NEAR(anim->time(), 0.4f, 0.01f);
  Run(1);
  // Not wrapped at the loop: 0.4 + 1 seconds in a state of length 1 gives 1.4.
  EXPECT_NEAR(anim->normalizedTime(), 1.4f, 0.01f);
  EXPECT_TRUE(anim->IsPlaying("run"));
  EXPECT_FALSE(anim->IsPlaying("jump"));
  anim->Play("jump");
  EXPECT_EQ(anim->currentState(), "jump");
  EXPECT_NEAR(anim->time(), 0, 1e-6f);
}

TEST_F(AnimationTest, PoseInterpolatesBetweenKeys) {
  // Reaches its last key at 1 s while the state lasts 2 s. Halfway there, at 0.5 s, y is 1 and z
  // is 2.
  AnimationTrack reach{"Arm", "position", {{0, {0, 0, 0}}, {1, {0, 2, 4}}}};
  anim->states = {
      State("wave", 2, false, {},
            {Rotation("Arm/Hand", {{0, {0, 0, 0}}, {1, {0, 90, 0}}, {2, {0, 90, 0}}}), reach})};
  anim->Play("wave");
  Run(0.5f);
  EXPECT_LT(Degrees(hand->localRotation(), Euler(0, 45, 0)), 0.5f);
  EXPECT_NEAR(arm->localPosition().y, 1, 0.02f);
  EXPECT_NEAR(arm->localPosition().z, 2, 0.04f);
  Run(1);
  EXPECT_LT(Degrees(hand->localRotation(), Euler(0, 90, 0)), 0.5f);
  EXPECT_NEAR(arm->localPosition().z, 4, 1e-4f);  // held at the last key
}

TEST_F(AnimationTest, CrossFadeBlendsFromTheShownPose) {
  // Set before anything plays, so y = 1 is the rest position that the arm returns to once no state
  // moves it.
  arm->SetLocalPosition({0, 1, 0});
  anim->states = {
      State(
          "low", 1, true, {},
          {Rotation("Arm", {{0, {0, 0, 0}}}), AnimationTrack{"Arm", "position", {{0, {0, 3, 0}}}}}),
      State("high", 1, true, {}, {Rotation("Arm", {{0, {0, 90, 0}}})}),
  };
  anim->Play("low");
  Run(0.1f);
  EXPECT_NEAR(arm->localPosition().y, 3, 1e-4f);
  anim->CrossFade("high", 0.4f);
  // Half of the 0.4 s fade: the rotation is midway between 0 and 90 degrees, and y is midway
  // between the 3 of "low" and the rest value 1.
  Run(0.2f);
  EXPECT_LT(Degrees(arm->localRotation(), Euler(0, 45, 0)), 3.0f);
  // What only the old state moved returns toward where it rested before any animation.
  EXPECT_NEAR(arm->localPosition().y, 2, 0.1f);
  Run(0.3f);
  EXPECT_LT(Degrees(arm->localRotation(), Euler(0, 90, 0)), 0.01f);
  EXPECT_NEAR(arm->localPosition().y, 1, 1e-4f);
}

TEST_F(AnimationTest, PlaysDefaultStateOnStart) {
  struct Case {
    const char* defaultState;
    bool playAutomatically;
    const char* expected;
  };
  // An empty default falls back to the first state in the list, here idle. With playAutomatically
  // off, even a named default does not start.
  const Case cases[] = {{"walk", true, "walk"}, {"", true, "idle"}, {"walk", false, ""}};
  for (const Case& c : cases) {
    GameObject* go = world.CreateObject("Walker");
    // Kept inactive while the fields are filled in, so the component first becomes active with its
    // states and default in place.
    go->SetActive(false);
    auto* a = go->AddComponent<Animation>();
    a->states = {State("idle", 1, true), State("walk", 1, true)};
    a->defaultState = c.defaultState;
    a->playAutomatically = c.playAutomatically;
    go->SetActive(true);
    world.Step(1.0f / 60);
    EXPECT_EQ(a->currentState(), c.expected) << c.defaultState;
  }
}

TEST_F(AnimationTest, StatesComeFromSceneFiles) {
  const char* scene = R"({"objects": [{"name": "Ninja", "components": [
      {"type": "EventProbe"},
      {"type": "Animation", "defaultState": "throw", "states": [
        {"name": "throw", "length": 0.5, "loop": true,
         "events": [{"time": 0.3, "method": "EnableCollider", "argument": "leftKick"}],
         "tracks": [{"path": "Arm", "property": "rotation",
                     "keys": [{"t": 0, "value": [0, 0, 0]}, {"t": 0.5, "value": [90, 0, 0]}]}]}
      ]}],
    "children": [{"name": "Arm"}]}]})";
  LoadedObjects loaded = LoadSceneText(world, scene, "anim_test.json");
  // Loading only builds the objects; waking them is a separate call, made before the world is
  // stepped.
  world.AwakeObjects(loaded.roots);
  GameObject* ninja = world.Find("Ninja");
  ASSERT_TRUE(ninja);
  Run(0.4f);
  EXPECT_EQ(ninja->GetComponent<EventProbe>()->collider, "leftKick");
  Transform* a = ninja->transform()->Find("Arm");
  ASSERT_TRUE(a);
  // 0.4 s into a turn of 90 degrees over 0.5 s is 72 degrees.
  EXPECT_LT(Degrees(a->localRotation(), Euler(72, 0, 0)), 1.5f);
}

}  // namespace
}  // namespace sw
