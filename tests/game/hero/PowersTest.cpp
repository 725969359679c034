// The hero's powers on their own: flight and its beam, the counted throw, the speed run, the
// thrown objects and the fade-out, in a small world with a hero template built in code.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/enemies/CombatFixture.h"
#include "game/flow/LevelSelect.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/RedLine.h"
#include "game/hero/ShurikenHandler.h"
#include "game/hero/TaransperencyEffect.h"
#include "game/hero/ThrowWeb.h"
#include "game/hero/TimeNormal.h"
#include "game/hero/WebGrabAndSlam.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/PlayerController.h"
#include "kits/touch/TouchController.h"

namespace sw::game::testing {
namespace {

// Builds a hero template and a spawner in code. Waking the spawner clones the template, and the
// tests then call the spawner's powers directly and watch the clone, flier_.
class Powers : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    DemageEnemy::isPunch = true;
    // Picks players[0], the one entry in the list below. The choice is static and could be left
    // over from another test.
    LevelSelect::selectedCharacter = 0;
    GameObject* hero = world_->CreateTemplate("Flier");
    hero->SetTag("Player");
    hero->AddComponent<Rigidbody>()->isKinematic = true;
    // Starts disabled so that the speed run test can see the power switch it on. The test of the
    // hero's descent enables it itself.
    hero->AddComponent<BoxCollider>()->SetEnabled(false);
    auto* anim = hero->AddComponent<Animation>();
    for (const char* name : {"Idle", "FlyMagic", "Throw", "FastRun"}) {
      AnimationState st;
      st.name = name;
      anim->states.push_back(st);
    }
    hero->AddComponent<kits::PlayerController>();
    // The first child of the template, so it is also the first child of the clone. The speed run
    // hangs its trail there.
    world_->CreateObject("MagicPoint", hero->transform())
        ->transform()
        ->SetLocalPosition({0, 1.25f, 0.5f});

    GameObject* go = world_->CreateObject("HeroSpawner");
    go->SetActive(false);  // wakes once its fields are in
    spawner_ = go->AddComponent<SpawnPrefabs>();
    spawner_->players = {hero};
    spawner_->flyMagic = world_->CreateObject("FlyButton")->AddComponent<Button>();
    spawner_->nightwardenMagic = world_->CreateObject("ThrowButton")->AddComponent<Button>();
    spawner_->webCountText = world_->CreateObject("Count")->AddComponent<Text>();
    // Both effects carry a ShotProbe, so a test can count the clones by how far ShotProbe::times
    // has grown.
    spawner_->groundBlast = Probe("Blast");
    spawner_->fire = Probe("Fire");
    GameObject* beam = world_->CreateTemplate("Beam");
    beam->AddComponent<RedLine>();
    spawner_->redLine = beam;
    go->SetActive(true);
    // Has to come after the activation above, because the clone does not exist before the spawner
    // wakes.
    flier_ = SpawnPrefabs::currentPlayer.get();
  }
  void TearDown() override {
    DemageEnemy::isPunch = true;
    CombatFixture::TearDown();
  }

  GameObject* Probe(const char* name) {
    GameObject* t = world_->CreateTemplate(name);
    t->AddComponent<ShotProbe>();
    return t;
  }
  bool Gravity() const { return flier_->GetComponent<Rigidbody>()->useGravity; }
  bool Controller() const { return flier_->GetComponent<kits::PlayerController>()->enabled(); }
  bool FlyButton() const { return spawner_->flyMagic->interactable; }

  SpawnPrefabs* spawner_ = nullptr;
  GameObject* flier_ = nullptr;
};

// What the flight holds at each moment after the press: the beam and the hover until 5 s,
// the button until 6 s.
TEST_F(Powers, FlightRestoresTheHeroAtFiveSecondsAndTheButtonAtSix) {
  ASSERT_NE(flier_, nullptr);
  const float ground = flier_->transform()->position().y;
  spawner_->Magic(1);
  // The lift is done within the call itself: no frame has run since the press.
  EXPECT_NEAR(flier_->transform()->position().y, ground + SpawnPrefabs::kFlightLift, 1e-3f);
  EXPECT_FALSE(DemageEnemy::isPunch);
  EXPECT_EQ(flier_->GetComponent<Animation>()->currentState(), "FlyMagic");
  // The moments sit 0.1 s to either side of the two limits. At 5.1 s and 5.9 s the hero is already
  // restored while the button is still off, which shows that the two endings are separate.
  struct Moment {
    float at;  // [s] after the press
    bool beam, gravity, controller, button;
  } moments[] = {{0.1f, true, false, false, false},
                 {4.9f, true, false, false, false},
                 {5.1f, false, true, true, false},
                 {5.9f, false, true, true, false},
                 {6.1f, false, true, true, true}};
  AtMoments(moments, [&](const Moment& m) {
    EXPECT_EQ(spawner_->beamReady(), m.beam);
    EXPECT_EQ(Gravity(), m.gravity);
    EXPECT_EQ(Controller(), m.controller);
    EXPECT_EQ(FlyButton(), m.button);
  });
}

// Five seconds of hovering put the hero's body to sleep in the air: when the flight ends it
// must come down by itself, not hang there until the player moves.
TEST_F(Powers, TheHeroComesDownWhenTheFlightEnds) {
  // The fixture's hero is kinematic and gravity would not move it, so this test needs a dynamic
  // body with a working collider.
  flier_->GetComponent<Rigidbody>()->isKinematic = false;
  flier_->GetComponent<BoxCollider>()->SetEnabled(true);
  spawner_->Magic(1);
  Seconds(4.9f);
  const float up = flier_->transform()->position().y;
  // Ends at 5.9 s, so the hero has had about 0.9 s to fall since the flight ended at 5 s. Half a
  // metre is a loose bound for that.
  Seconds(1);
  EXPECT_LT(flier_->transform()->position().y, up - 0.5f);
}

// A throw or a speed run inside the flight's first 4 s changes the last power, and the
// flight's ending is then skipped: the hero stays up with the beam and the button off.
TEST_F(Powers, APowerUsedDuringAFlightLeavesItUnfinished) {
  // Gives the throw something to spend; with no count it might not take place as a power at all.
  spawner_->webCount = 5;
  for (int power : {2, 3}) {
    SCOPED_TRACE(power);
    spawner_->Magic(1);
    // Two seconds in is well inside the first 4 s. After a throw, the next 5 s lead to 7 s, past
    // the times at which both the hero and the button would have come back.
    Seconds(2);
    spawner_->Magic(power);
    Seconds(5);
    EXPECT_TRUE(spawner_->beamReady());
    EXPECT_FALSE(Gravity());
    EXPECT_FALSE(Controller());
    EXPECT_FALSE(FlyButton());
    // The speed run leaves the time scale lowered, and it is global, so it is put back before
    // anything else runs.
    Time::SetTimeScale(1);
  }
}

// The count drops at the press, and the return of the button depends on what is left: from 2 one
// throw remains and the button comes back, from 1 none remains and it stays off.
TEST_F(Powers, ThrowButtonComesBackAfterTwoSecondsUnlessTheCountIsSpent) {
  struct Case {
    int count;
    bool back;
  } cases[] = {{3, true}, {2, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    spawner_->webCount = c.count;
    spawner_->nightwardenMagic->SetInteractable(true);
    spawner_->Magic(2);
    EXPECT_EQ(spawner_->webCount, c.count - 1);
    EXPECT_EQ(spawner_->webCountText->text, std::to_string(c.count - 1));
    EXPECT_FALSE(spawner_->nightwardenMagic->interactable);
    // Looks at 1.9 s and again at 2.1 s, on either side of the two-second wait.
    Seconds(1.9f);
    EXPECT_FALSE(spawner_->nightwardenMagic->interactable);
    Seconds(0.2f);
    EXPECT_EQ(spawner_->nightwardenMagic->interactable, c.back);
  }
}

TEST_F(Powers, NumbersOtherThanTheThreePowersDoNothing) {
  spawner_->webCount = 3;
  // 0 and 4 lie just outside the valid 1 to 3. The checks below cover one visible effect of each
  // power: the count for the throw, the beam for the flight and the time scale for the run.
  for (int n : {0, 4, -1}) spawner_->Magic(n);
  EXPECT_EQ(spawner_->webCount, 3);
  EXPECT_FALSE(spawner_->beamReady());
  EXPECT_EQ(Time::timeScale(), 1);
}

// A beam tap: the ray from the camera through the pointer decides what it strikes.
TEST_F(Powers, BeamTapStrikesWhatThePointerShows) {
  // Left at the origin and unrotated, the camera looks along +z, where the boxes are placed.
  GameObject* camGo = world_->CreateObject("Main Camera");
  camGo->SetTag("MainCamera");
  Camera* cam = camGo->AddComponent<Camera>();
  // What lies over the point on screen: a widget (the pause button), a touch-kit button.
  enum class Cover { None, Widget, TouchButton };
  // The expected results separate the beam from the ground effects. The hero's own tag still lets
  // the beam out but gets no blast or fire, while a weapon, a miss or a covered point gives
  // neither.
  struct Case {
    const char* what;
    const char* tag;  // of a box straight ahead; null: no box
    float distance;   // [m]
    Cover cover;
    bool beam, ground;
  } cases[] = {{"the ground", "Untagged", 20, Cover::None, true, true},
               {"the hero", "Player", 20, Cover::None, true, false},
               {"a weapon", "Weapon", 20, Cover::None, false, false},
               {"nothing in range", "Untagged", 120, Cover::None, false, false},
               {"nothing at all", nullptr, 0, Cover::None, false, false},
               {"a button over the ground", "Untagged", 20, Cover::Widget, false, false},
               {"a touch button over it", "Untagged", 20, Cover::TouchButton, false, false}};
  // One flight serves the whole table. The cases take two frames each, so they are over long
  // before the beam ends at 5 s.
  spawner_->Magic(1);
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* box = nullptr;
    if (c.tag) {
      box = world_->CreateObject("Target");
      box->SetTag(c.tag);
      box->transform()->SetPosition({0, 0, c.distance});
      box->AddComponent<BoxCollider>()->size = {4, 4, 1};
    }
    // The case without a box has distance 0, which is the camera's own position and has no useful
    // screen point. A point 10 m ahead stands in for it.
    const Vector3 at = cam->WorldToScreenPoint({0, 0, c.distance > 0 ? c.distance : 10});
    GameObject* cover = nullptr;
    if (c.cover == Cover::Widget) {
      cover = world_->CreateObject("Canvas");
      cover->AddComponent<Canvas>();
      GameObject* button = world_->CreateObject("Pause", cover->transform());
      // Stretched over the whole canvas, so the pointer is on the button wherever the point falls.
      button->AddComponent<UIRect>()->Stretch();
      button->AddComponent<Button>();
    } else if (c.cover == Cover::TouchButton) {
      cover = world_->CreateObject("TouchControls");
      auto* touch = cover->AddComponent<kits::TouchController>();
      touch->loadSettings = false;
      const float w = float(Screen::width()), h = float(Screen::height());
      // The button's place is a fraction of the screen with y counted from the top, whereas the
      // screen point counts y from the bottom. A point a quarter of the way up, y / h = 0.25,
      // becomes 0.75.
      touch->buttons = {kits::TouchButton{"Punch", "PUNCH", {at.x / w, 1 - at.y / h}, 30, ""}};
    }
    Frames(1);
    // The list keeps growing from case to case, so the number from before the tap is subtracted.
    const size_t effects = ShotProbe::times.size();
    Input& in = world_->Get<Input>();
    in.SetPointer({at.x, at.y});
    in.SetMouseButton(0, true);
    Frames(1);
    in.SetMouseButton(0, false);
    EXPECT_EQ(spawner_->lastBeam() != nullptr, c.beam);
    EXPECT_EQ(ShotProbe::times.size() - effects, c.ground ? 2u : 0u);  // blast and fire
    if (c.beam) {
      // The box is 1 m deep and the ray meets its near face, half a metre before the centre: 19.5
      // for a box at 20.
      EXPECT_NEAR(SpawnPrefabs::hitPoint.z, c.distance - 0.5f, 1e-3f);
    }
    // Removed at once rather than at the end of a frame. A beam left over would make the next miss
    // look like a hit, and an old box would still catch the next ray.
    if (GameObject* b = spawner_->lastBeam()) world_->DestroyImmediate(b);
    if (box) world_->DestroyImmediate(box);
    if (cover) world_->DestroyImmediate(cover);
  }
}

// The beam leaves the hand, moves a fixed step each frame whatever the frame time, and goes
// half a second later.
TEST_F(Powers, BeamStepsTowardTheHitAFixedDistancePerFrame) {
  // The hand is at the same height as the hit point, so the beam moves along z alone. At 60 m the
  // target is far beyond the two 2 m steps measured here.
  SpawnPrefabs::hitPoint = {0, 1.25f, 60};
  GameObject* hand = world_->CreateObject("Hand");
  hand->transform()->SetPosition({0, 1.25f, 0});
  GameObject* tpl = world_->CreateTemplate("Beam");
  tpl->AddComponent<RedLine>()->speed = 2;
  // The hand is passed as the parent, yet the check below finds the beam without one: it lets go
  // as it is created and later movement of the hand cannot drag it.
  Ref<GameObject> beam = world_->Instantiate(*tpl, hand->transform());
  EXPECT_EQ(beam->transform()->parent(), nullptr);
  world_->Step(1 / 60.0f);
  const float z1 = beam->transform()->position().z;
  // This frame is three times as long as the one before. Movement scaled by time would differ
  // between them; the step must still be exactly 2.
  world_->Step(1 / 20.0f);
  EXPECT_NEAR(beam->transform()->position().z - z1, 2, 1e-3f);
  Seconds(0.5f);
  EXPECT_FALSE(beam);
}

TEST_F(Powers, SpeedRunSlowsTimeUntilTheStop) {
  GameObject* trail = world_->CreateTemplate("Trail");
  spawner_->speedsterMagicPrefab = trail;
  spawner_->Magic(3);
  EXPECT_EQ(Time::timeScale(), SpawnPrefabs::kSpeedRunScale);
  EXPECT_EQ(spawner_->magicPoint()->childCount(), 1u);
  auto* box = flier_->GetComponent<BoxCollider>();
  // SetUp left this collider disabled, so finding it on is the work of the power.
  EXPECT_TRUE(box->enabled());
  EXPECT_TRUE(box->isTrigger);
  Seconds(10);
  EXPECT_EQ(Time::timeScale(), SpawnPrefabs::kSpeedRunScale);  // nothing in the power ends it

  auto* stop = flier_->AddComponent<TimeNormal>();
  stop->speedsterStop = world_->CreateTemplate("Stop");
  // Called directly here. It restores the time scale and leaves its effect free of any parent.
  stop->TimeScaleNormal();
  EXPECT_EQ(Time::timeScale(), 1);
  ASSERT_NE(stop->lastStop(), nullptr);
  EXPECT_EQ(stop->lastStop()->transform()->parent(), nullptr);
  EXPECT_TRUE(box->enabled() && box->isTrigger);  // stays so afterwards
}

TEST_F(Powers, PunchClearsTheDetectionAFifthOfASecondLater) {
  DemageEnemy::enemyDEtectedOnHit = true;
  spawner_->Punch();
  // The two checks, at 0.15 s and 0.25 s, enclose the 0.2 s delay.
  Seconds(0.15f);
  EXPECT_TRUE(DemageEnemy::enemyDEtectedOnHit);
  Seconds(0.1f);
  EXPECT_FALSE(DemageEnemy::enemyDEtectedOnHit);
}

// Overlapping calls run a countdown each; the first to end switches the volume off.
TEST_F(Powers, OverlappingHitWindowsEndWithTheFirst) {
  auto* web = hero_->AddComponent<ThrowWeb>();
  GameObject* hand = world_->CreateObject("RightHandHit", hero_->transform());
  hand->SetActive(false);
  web->rightHand = hand;
  web->EnableCollider("rightHand");
  // The first window runs from 0 to 0.7 s and the second from 0.4 to 1.1 s. At 0.75 s the first
  // has closed the volume. The third call, made then, would last until 1.45 s, but the second
  // countdown ends it at 1.1 s, before the check at 1.15 s.
  Seconds(0.4f);
  web->EnableCollider("rightHand");
  Seconds(0.35f);
  EXPECT_FALSE(hand->activeSelf());
  web->EnableCollider("rightHand");
  Seconds(0.4f);  // the second call's countdown ran out meanwhile
  EXPECT_FALSE(hand->activeSelf());
}

// Adds builders for a thrown object and for a body it can meet. Both are kinematic, so they stay
// where a test puts them unless a component moves them.
class Thrown : public Powers {
 protected:
  // A thrown object 1 m ahead of the hero, flying straight on.
  ShurikenHandler* Throw(Vector3 at) {
    GameObject* s = world_->CreateObject("Web");
    s->transform()->SetPosition(at);
    s->AddComponent<Rigidbody>()->isKinematic = true;
    s->AddComponent<BoxCollider>()->isTrigger = true;
    s->AddComponent<AudioSource>();
    auto* h = s->AddComponent<ShurikenHandler>();
    h->Blast = world_->CreateTemplate("WebBlast");
    return h;
  }
  GameObject* Body(const char* name, const char* tag, Vector3 at) {
    GameObject* b = world_->CreateObject(name);
    b->SetTag(tag);
    b->transform()->SetPosition(at);
    b->AddComponent<Rigidbody>()->isKinematic = true;
    b->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
    // The order matters: Chest is child 1, and that is the child the blast is expected to ride on.
    for (const char* part : {"LegL", "Chest"})
      world_->CreateObject(part, b->transform())->transform()->SetLocalPosition({0, 1.3f, 0});
    return b;
  }
};

// AI_Sensor carries the Enemy tag and is still spared, so the tag alone does not decide. The
// collider goes off together with the blast, which keeps one object from striking twice.
TEST_F(Thrown, OnlyAKitEnemyTakesTheBlast) {
  struct Case {
    const char* name;
    const char* tag;
    bool blast;
  } cases[] = {{"Brute", "Enemy", true},
               {"AI_Sensor", "Enemy", false},
               {"Hero", "Player", false},
               {"Crate", "Untagged", false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case plays 10 m further along, away from the bodies and objects that earlier cases
    // leave standing.
    x += 10;
    GameObject* body = Body(c.name, c.tag, {x, 0, 0});
    Ref<GameObject> web = Throw({x, 1, 0})->gameObject();
    Frames(2);
    ShurikenHandler* h = web->GetComponent<ShurikenHandler>();
    ASSERT_TRUE(web);
    EXPECT_EQ(h->lastBlast() != nullptr, c.blast);
    EXPECT_EQ(web->GetComponent<BoxCollider>()->enabled(), !c.blast);
    if (c.blast) {  // rides on the enemy's second child, and the web goes a second later
      EXPECT_EQ(h->lastBlast()->transform()->parent(), body->transform()->GetChild(1));
      Seconds(1.05f);
      EXPECT_FALSE(web);
    }
  }
}

TEST_F(Thrown, ASoldierShowsTheWebOnEveryEntry) {
  GameObject* s = world_->CreateObject("PatrolBot");
  s->AddComponent<Rigidbody>()->isKinematic = true;
  s->AddComponent<CapsuleCollider>()->center = {0, 1, 0};
  Transform* t = s->transform();
  // Each object becomes the parent of the next, so t ends at WebNet, three levels below the
  // soldier.
  for (const char* level : {"Model", "Webbed", "WebNet"})
    t = world_->CreateObject(level, t)->transform();
  ShurikenHandler* h = Throw({0, 1, 0});
  for (int entry = 0; entry < 2; ++entry) {
    // Hidden again before each entry; otherwise the second pass would succeed on what the first
    // one left showing.
    t->gameObject()->SetActive(false);
    h->transform()->SetPosition({0, 1, 0});
    Frames(2);
    EXPECT_TRUE(t->gameObject()->activeSelf()) << entry;
    EXPECT_EQ(h->lastBlast(), nullptr);
    EXPECT_TRUE(h->GetComponent<BoxCollider>()->enabled());
    h->transform()->SetPosition({0, 1, 30});  // out again
    Frames(2);
  }
}

// The web flies a fixed step a frame, takes the first brute off the field, and stays.
TEST_F(Thrown, WebStopsAtTheFirstBruteAndRemovesIt) {
  GameObject* first = Body("Brute", "Enemy", {0, 0, 6});
  GameObject* second = Body("Brute", "Enemy", {0, 0, 12});
  Ref<GameObject> a = first, b = second;
  GameObject* w = world_->CreateObject("Web");
  w->transform()->SetPosition({0, 1, 0});
  w->AddComponent<Rigidbody>()->isKinematic = true;
  w->AddComponent<BoxCollider>()->isTrigger = true;
  auto* web = w->AddComponent<WebGrabAndSlam>();
  web->speed = 0.25f;
  world_->Step(1 / 60.0f);
  world_->Step(1 / 15.0f);
  // Two frames of very different length give 2 x 0.25 = 0.5 m. Speed is a distance per frame here,
  // not per second.
  EXPECT_NEAR(w->transform()->position().z, 0.5f, 1e-4f);
  // Some 22 more steps reach the first brute's centre at 6 m. The time allowed is ample, so the
  // second brute survives because the web stopped and not because it was still on its way.
  Seconds(3);
  EXPECT_TRUE(web->stopped());
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  const float z = w->transform()->position().z;
  // A web still flying would cover another 2.5 m in these frames.
  Frames(10);
  EXPECT_EQ(w->transform()->position().z, z);
}

// The fade-out comes 10 s in and then every 15 s, for 5 s each time.
TEST_F(Powers, FadeOutFirstAtTenSecondsThenEveryFifteen) {
  GameObject* part = world_->CreateObject("Torso");
  auto* r = part->AddComponent<MeshRenderer>();
  GameObject* bare = world_->CreateObject("Empty");  // no renderer: skipped
  GameObject* go = world_->CreateObject("Ghost");
  go->SetActive(false);
  auto* fx = go->AddComponent<TaransperencyEffect>();
  fx->materialsGameobjects = {bare, part};
  fx->transparentMaterial = AssetRef<Material>(std::make_shared<Material>());
  // Taken before the effect wakes, so that the checks can tell that the very same material comes
  // back and not a copy of it.
  const Material* own = r->material.get();
  go->SetActive(true);
  struct Moment {
    float at;
    // The 15 s run from one start to the next: see-through from 10 to 15 s, from 25 to 30 s, and
    // again from 40 s.
    bool seeThrough;
  } moments[] = {{9.9f, false},  {10.1f, true}, {14.9f, true}, {15.1f, false},
                 {24.9f, false}, {25.1f, true}, {40.1f, true}};
  AtMoments(moments, [&](const Moment& m) {
    EXPECT_EQ(fx->seeThrough(), m.seeThrough);
    EXPECT_EQ(r->material.get() == fx->transparentMaterial.get(), m.seeThrough);
    if (!m.seeThrough) {
      EXPECT_EQ(r->material.get(), own);
    }
  });
}

}  // namespace
}  // namespace sw::game::testing
