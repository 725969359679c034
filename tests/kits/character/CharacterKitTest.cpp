#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "TempSave.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameRun.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/hero/SpawnPrefabs.h"
#include "kits/character/CharacterHUD.h"
#include "kits/character/CharacterKitTypes.h"
#include "kits/character/CharacterPoses.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/HitFeedback.h"
#include "kits/character/KitGameController.h"
#include "kits/character/LevelLink.h"
#include "kits/character/PlayerController.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/minimap/MinimapMarker.h"

namespace sw::kits {

// Counts the weapon-drop messages the hero's death sends to its root.
class DropProbe : public Behaviour {
 public:
  int right = 0, left = 0;
  void DropRightWeapon() { ++right; }
  void DropLeftWeapon() { ++left; }
  static void Describe(TypeInfo<DropProbe>& t) {
    // The messages arrive by registered name, so a method left out here would not be found and its
    // count would stay at 0.
    t.Method("DropRightWeapon", &DropProbe::DropRightWeapon)
        .Method("DropLeftWeapon", &DropProbe::DropLeftWeapon);
  }
};

// Records the hit-volume names that the hero's animation events switch on.
class EventProbe : public Behaviour {
 public:
  // Keeps order and repeats, so a test can tell a punch that fired twice from one that fired once.
  std::vector<std::string> enabled;
  void EnableCollider(std::string name) { enabled.push_back(name); }
  static void Describe(TypeInfo<EventProbe>& t) {
    t.Method("EnableCollider", &EventProbe::EnableCollider);
  }
};

namespace {

constexpr float kFrame = 1.0f / 60;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The types come first, because scenes and AddComponent() rely on them. The two probes exist
    // only in this test program and are registered by hand.
    game::RegisterAllTypes();
    RegisterCharacterKitTypes();
    TypeRegistry::Get().Register<DropProbe, Behaviour>("DropProbe");
    TypeRegistry::Get().Register<EventProbe, Behaviour>("EventProbe");
    save_.emplace("kit");
    // Runs once the temporary save is in place and before the world exists, so the game's static
    // state starts from an empty save.
    game::StartNewRun();
    world_ = std::make_unique<World>();
    world_->MakeCurrent();
  }
  void TearDown() override {
    // The world goes first, while the game state and the save its objects may use are still there.
    world_.reset();
    game::StartNewRun();
    save_.reset();
  }
  void Seconds(float s) {
    // Rounds to the nearest whole frame: 0.1 s is 6 frames, and less than half a frame steps
    // nothing.
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world_->Step(kFrame);
  }
  // The level scene with the first hero mission (mission 2, object CitySquare) playing, briefing
  // closed.
  game::LevelManager& PlayLevel() {
    // Mission and character have to be chosen before the load, since the scene sets itself up from
    // them.
    game::GameManager::Instance().CurrentLevel = 2;
    game::LevelSelect::selectedCharacter = 0;
    world_->Get<SceneManager>().LoadNow(3);
    // One frame lets the new scene's objects start and the hero spawn before anything looks for
    // them.
    Seconds(kFrame);
    auto* lm = world_->FindObjectOfType<game::LevelManager>();
    EXPECT_NE(lm, nullptr);
    lm->HideInstruction();
    return *lm;
  }
  // The spawned hero with the kit's controller (added here when the template has none).
  PlayerController& Hero() {
    // Valid only after PlayLevel(), which is what gets the hero spawned.
    GameObject* hero = game::SpawnPrefabs::currentPlayer.get();
    EXPECT_NE(hero, nullptr);
    auto* pc = hero->GetComponent<PlayerController>();
    if (!pc) pc = hero->AddComponent<PlayerController>();
    return *pc;
  }
  GameObject* Ground(float size = 40) {
    GameObject* g = world_->CreateObject("Ground");
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {size, 1, size};
    // Half the box's height below zero, so its top face lies at y = 0 where the characters stand.
    box->center = {0, -0.5f, 0};
    return g;
  }
  GameObject* Walker(const char* name, const char* tag, Vector3 at) {
    GameObject* go = world_->CreateObject(name);
    go->SetTag(tag);
    go->transform()->SetPosition(at);
    return go;
  }
  GameObject* MeleeEnemy(Vector3 at) {
    GameObject* e = Walker("Brute", "Enemy", at);
    auto* rb = e->AddComponent<Rigidbody>();
    // Kinematic, so physics does not push it about: its moves come from the agent and the hit
    // feedback.
    rb->isKinematic = true;
    auto* cap = e->AddComponent<CapsuleCollider>();
    cap->center = {0, 1, 0};
    cap->radius = 0.4f;
    e->AddComponent<NavMeshAgent>();
    e->AddComponent<MinimapMarker>();
    e->AddComponent<EnemyAI>();
    return e;
  }
  GameObject* PlainHero(Vector3 at) {
    GameObject* h = Walker("Player", "Player", at);
    auto* rb = h->AddComponent<Rigidbody>();
    rb->mass = 70;
    // The body is moved by forces and gravity, and without this it could tip over on contact.
    rb->freezeRotation = true;
    auto* box = h->AddComponent<BoxCollider>();
    box->size = {0.8f, 1.9f, 0.5f};
    // Half of the 1.9 height, so the underside of the box is at the object's own position, at the
    // feet.
    box->center = {0, 0.95f, 0};
    h->AddComponent<PlayerController>();
    return h;
  }

  std::optional<test::TempSave> save_;
  // Declared after save_, so it is also destroyed before it. The camera test replaces it for each
  // of its cases.
  std::unique_ptr<World> world_;
};

TEST_F(KitTest, HeroDeathLosesTheMissionOnceAndReloadsThroughTheKitController) {
  game::LevelManager& lm = PlayLevel();
  PlayerController& hero = Hero();
  // Added to the hero's root object, because that is where the drop messages are sent.
  auto* probe = hero.gameObject()->AddComponent<DropProbe>();
  hero.gameObject()->AddComponent<CharacterHUD>();
  auto* kit = world_->CreateObject("KitController")->AddComponent<KitGameController>();
  kit->respawnDelay = 1;
  Seconds(0.1f);
  EXPECT_EQ(PlayerController::levelManager.get(), &lm);
  // A Ref turns null when its object is destroyed, so it can be tested after the reload, when a
  // plain pointer would dangle.
  Ref<GameObject> firstLevel = lm.gameObject();

  hero.currentHealth = 0;
  Seconds(0.1f);
  EXPECT_EQ(game::GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(hero.isDead);
  EXPECT_EQ(probe->right, 1);
  EXPECT_EQ(probe->left, 1);
  ASSERT_NE(hero.display, nullptr);
  EXPECT_EQ(hero.display->message(), "You are Dead!");
  // The level saw the loss when it checked: it plays the failed sequence.
  hero.currentHealth = -5;
  Seconds(0.5f);
  EXPECT_EQ(probe->right, 1);  // once only
  // Without a player template the kit controller reloads the scene after its delay.
  Ref<KitGameController> kitRef = kit;
  // That makes 0.1 + 0.5 + 0.6 = 1.2 s since the death, just past the respawn delay of 1 s.
  Seconds(0.6f);
  EXPECT_EQ(kitRef, nullptr);  // gone with the old scene
  EXPECT_EQ(firstLevel, nullptr);
  auto* again = world_->FindObjectOfType<game::LevelManager>();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, &lm);
}

TEST_F(KitTest, LevelFailsWhenTheHeroDies) {
  game::LevelManager& lm = PlayLevel();
  PlayerController& hero = Hero();
  Seconds(0.1f);
  ASSERT_NE(hero.cameraRig, nullptr);
  // Gives the camera something to hold on to, so that letting go of it at the hero's death can be
  // seen.
  GameObject* foe = world_->CreateObject("Foe");
  foe->transform()->SetPosition(hero.transform()->position() + Vector3(0, 0, 2));
  hero.cameraRig->SetTargetLock(foe->transform());
  // Capturing starts before the death, so a complaint about an unanswered drop message would be
  // caught.
  Log::Capture log;
  hero.currentHealth = 0;
  Seconds(kFrame);
  EXPECT_FALSE(hero.cameraRig->hasTargetLock());
  // Nothing on the hero catches the weapon drops, and nothing needs to.
  EXPECT_FALSE(log.Contains("no receiver"));
  // The failed panel comes up some time after the death, and opening it stops game time.
  Seconds(2.2f);
  ASSERT_TRUE(lm.Game_Elements.LevelFailed);
  EXPECT_TRUE(lm.Game_Elements.LevelFailed->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(KitTest, DeathMessageHoldsTwoSecondsThenFadesOnRealTime) {
  auto* hud = world_->CreateObject("Hud")->AddComponent<CharacterHUD>();
  hud->ShowMessage("You are Dead!", 2.0f, 0.5f);
  Time::SetTimeScale(0);  // the result panel stops game time; the message still goes
  // With a hold of 2 s and a fade of 0.5 s, 2.25 s is halfway (0.5) and 2.45 s leaves 0.05 / 0.5 =
  // 0.1. One frame changes alpha by about 0.033, so the tolerance of 0.04 allows for one frame of
  // rounding.
  const struct { float at, alpha; } cases[] = {{1.9f, 1}, {2.25f, 0.5f}, {2.45f, 0.1f}, {2.6f, 0}};
  float now = 0;
  for (const auto& c : cases) {
    // The cases continue on one timeline, so only the time since the previous one is stepped.
    Seconds(c.at - now);
    now = c.at;
    EXPECT_NEAR(hud->messageAlpha(), c.alpha, 0.04f) << "at " << c.at << " s";
  }
  Time::SetTimeScale(1);
}

TEST_F(KitTest, RespawnsFromThePlayerTemplate) {
  Ground();
  GameObject* hero = PlainHero({0, 0, 0});
  GameObject* tmpl = world_->CreateTemplate("Hero");
  tmpl->SetTag("Player");
  tmpl->AddComponent<PlayerController>();
  GameObject* spawn = world_->CreateObject("Spawn");
  spawn->transform()->SetPosition({5, 0, 5});
  auto* kit = world_->CreateObject("KitController")->AddComponent<KitGameController>();
  // With a template set, the kit controller spawns a new hero at the spawn point instead of
  // reloading the scene.
  kit->playerTemplate = tmpl;
  kit->spawnPoint = spawn->transform();
  kit->respawnDelay = 1.5f;
  Seconds(0.1f);
  Ref<GameObject> dead = hero;
  hero->GetComponent<PlayerController>()->currentHealth = 0;
  // 1.0 s is short of the 1.5 s delay; the next wait brings it to 1.6 s.
  Seconds(1.0f);
  EXPECT_EQ(kit->respawns(), 0);
  Seconds(0.6f);
  EXPECT_EQ(kit->respawns(), 1);
  EXPECT_EQ(dead, nullptr);
  ASSERT_NE(kit->lastSpawned(), nullptr);
  EXPECT_EQ(kit->lastSpawned()->name(), "Hero(Clone)");
  EXPECT_NEAR(Distance(kit->lastSpawned()->transform()->position(), {5, 0, 5}), 0, 1e-4f);
  EXPECT_FALSE(kit->lastSpawned()->GetComponent<PlayerController>()->isDead);
}

TEST_F(KitTest, EnemyDeathCountsOnEveryPassAndGoesAfterThreeSeconds) {
  game::LevelManager& lm = PlayLevel();
  // Raised well above the number of passes counted here, so the mission can't complete in the
  // middle of the test.
  lm.Objectives = 10;
  GameObject* enemy = MeleeEnemy({0, 0, 30});
  auto* ai = enemy->GetComponent<EnemyAI>();
  Seconds(0.1f);
  ASSERT_EQ(MinimapMarker::active().size() > 0, true);
  const size_t markers = MinimapMarker::active().size();
  Ref<GameObject> ref = enemy;

  ai->currentHealth = 0;
  Seconds(0.3f);  // the state loop's next pass
  EXPECT_EQ(lm.Objectives, 9);
  EXPECT_EQ(ai->deathPasses(), 1);
  EXPECT_EQ(ai->state, EnemyState::Dead);
  EXPECT_EQ(ai->target, nullptr);
  // The marker leaves the minimap at death, while the body is still lying in the scene.
  EXPECT_EQ(MinimapMarker::active().size(), markers - 1);
  Seconds(0.5f);
  EXPECT_EQ(lm.Objectives, 9);  // the kit stops the passes of a dead enemy
  // A pass run again (as when something switches the controller back on) repeats the hook.
  ai->SelectTarget();
  EXPECT_EQ(lm.Objectives, 8);
  EXPECT_EQ(ai->deathPasses(), 2);
  Seconds(2.0f);  // 2.8 s after the first pass
  EXPECT_NE(ref, nullptr);
  // Now 3.2 s after the death. The repeated pass at 0.8 s must not restart the removal timer, or
  // the body would stay until about 3.8 s.
  Seconds(0.4f);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(KitTest, EnemyDeathReportsTheLastObjectiveToTheLevel) {
  game::LevelManager& lm = PlayLevel();
  lm.Objectives = 1;
  auto* ai = MeleeEnemy({0, 0, 30})->GetComponent<EnemyAI>();
  Seconds(0.1f);
  // Health well below zero has to count as a death just as exactly zero does.
  ai->currentHealth = -20;
  // Called directly rather than waiting for the state loop, so the count can be checked at once.
  ai->SelectTarget();
  EXPECT_EQ(lm.Objectives, 0);
  Seconds(2.2f);
  ASSERT_TRUE(lm.Game_Elements.LevelComplete);
  EXPECT_TRUE(lm.Game_Elements.LevelComplete->activeSelf());
}

TEST_F(KitTest, EnemyChasesTheHeroOverTheNavmeshAndHitsIt) {
  Ground();
  // A low wall between them makes the path bend; the enemy, facing the hero, sees over it.
  GameObject* wall = world_->CreateObject("Wall");
  wall->transform()->SetPosition({4, 0.6f, 0});
  wall->AddComponent<BoxCollider>()->size = {1, 1.2f, 6};
  GameObject* hero = PlainHero({0, 0, 0});
  GameObject* enemy = MeleeEnemy({9, 0, 0});
  enemy->transform()->SetRotation(Euler(0, -90, 0));
  world_->NotifySceneLoaded();
  auto* pc = hero->GetComponent<PlayerController>();
  auto* ai = enemy->GetComponent<EnemyAI>();
  Seconds(1.0f);
  EXPECT_EQ(ai->target.get(), hero->transform());
  EXPECT_EQ(ai->state, EnemyState::Chase);
  Seconds(7.0f);
  Vector3 d = enemy->transform()->position() - hero->transform()->position();
  d.y = 0;
  EXPECT_LT(Magnitude(d), ai->attackRange + 0.2f);
  EXPECT_LT(pc->currentHealth, 100);
  const float after = pc->currentHealth;
  // Hits come no faster than the cooldown.
  Seconds(ai->attackCooldown * 2 + 0.05f);
  EXPECT_LE(after - pc->currentHealth, ai->attackDamage * 3);
  EXPECT_GE(after - pc->currentHealth, ai->attackDamage * 1);
}

// Within its sensor radius the enemy notices a hero it can see (ahead, nothing solid between),
// one close enough to hear from any side, and one who strikes it; not one behind its back or
// behind a wall.
TEST_F(KitTest, EnemyNoticesAHeroInSightCloseByOrStrikingIt) {
  struct Case {
    const char* name;
    Vector3 hero;
    bool wall, strike, notices;
  } cases[] = {{"ahead in the open", {0, 0, 8}, false, false, true},
               {"ahead behind a wall", {0, 0, 8}, true, false, false},
               {"behind its back", {0, 0, -8}, false, false, false},
               {"close behind", {0, 0, -2.5f}, false, false, true},
               {"behind, striking it", {0, 0, -8}, false, true, true}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) {  // a fresh world for each case
      TearDown();
      SetUp();
    }
    Ground(40);
    if (c.wall) {
      GameObject* wall = world_->CreateObject("Wall");
      wall->transform()->SetPosition({0, 1.5f, 4});
      wall->AddComponent<BoxCollider>()->size = {6, 3, 1};
    }
    GameObject* hero = PlainHero(c.hero);
    GameObject* enemy = MeleeEnemy({0, 0, 0});  // facing +z
    world_->NotifySceneLoaded();
    auto* ai = enemy->GetComponent<EnemyAI>();
    ai->attackDamage = 0;
    Seconds(0.1f);
    if (c.strike) ai->TakeHit(5, hero);
    Seconds(0.5f);
    EXPECT_EQ(ai->target.get() == hero->transform(), c.notices);
  }
}

// A punch or kick turns the hero to the nearest foe in reach (a soft lock): the kit's brute or
// any other foe tagged "Enemy" (the game's soldiers), never one already down or too far off.
TEST_F(KitTest, AnAttackTurnsTheHeroToTheNearestFoeStillStanding) {
  struct Case {
    const char* name;
    bool brute, down;
    float x;  // [m] to the hero's right
    bool turns;
  } cases[] = {{"a brute beside him", true, false, 1.8f, true},
               {"a soldier beside him", false, false, 1.8f, true},
               {"a soldier already down", false, true, 1.8f, false},
               {"a brute too far off", true, false, 4.5f, false}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!std::exchange(first, false)) {
      TearDown();
      SetUp();
    }
    Ground();
    GameObject* hero = PlainHero({0, 0, 0});
    GameObject* foe = nullptr;
    if (c.brute) {
      foe = MeleeEnemy({c.x, 0, 0});
      foe->GetComponent<EnemyAI>()->SetEnabled(false);
    } else {
      foe = Walker("PatrolBot", "Enemy", {c.x, 0, 0});
      auto* cap = foe->AddComponent<CapsuleCollider>();
      cap->center = {0, 1, 0};
      auto* fb = foe->AddComponent<HitFeedback>();
      if (c.down) fb->Killed({0, 0, 0});
    }
    Seconds(0.1f);
    hero->GetComponent<PlayerController>()->Punch();
    Seconds(0.05f);
    EXPECT_EQ(Dot(hero->transform()->forward(), Vector3(1, 0, 0)) > 0.95f, c.turns);
  }
}

TEST_F(KitTest, EnemyIgnoresAHeroOutsideItsSenses) {
  // The ground reaches 40 units each way, so the enemy at x = 30 stands on it and stays put
  // because it senses nobody, not for want of ground.
  Ground(80);
  PlainHero({0, 0, 0});
  GameObject* enemy = MeleeEnemy({30, 0, 0});
  world_->NotifySceneLoaded();
  Seconds(2.0f);
  auto* ai = enemy->GetComponent<EnemyAI>();
  EXPECT_EQ(ai->target, nullptr);
  EXPECT_EQ(ai->state, EnemyState::Idle);
  EXPECT_NEAR(enemy->transform()->position().x, 30, 0.05f);
}

TEST_F(KitTest, HeroWalksWithKeysAndPunchesAnEnemyToDeath) {
  Ground();
  GameObject* hero = PlainHero({0, 0, 0});
  auto* pc = hero->GetComponent<PlayerController>();
  Seconds(0.5f);
  Input::Get().SetKey("w", true);
  Seconds(1.0f);
  Input::Get().SetKey("w", false);
  const Vector3 p = hero->transform()->position();
  // Less than a full second at runSpeed is asked for, which leaves room for getting up to speed.
  EXPECT_GT(p.z, pc->runSpeed * 0.7f);  // ran forward
  EXPECT_NEAR(p.x, 0, 0.05f);
  EXPECT_NEAR(p.y, 0, 0.1f);  // gravity kept it on the ground
  EXPECT_TRUE(pc->grounded());

  // An enemy standing right in front, switched off so it doesn't fight back.
  GameObject* enemy = MeleeEnemy(p + Vector3(0, 0, 1.2f));
  auto* ai = enemy->GetComponent<EnemyAI>();
  // The AI keeps running and may still attack, but its hits take nothing from the hero.
  ai->attackDamage = 0;
  Seconds(0.3f);
  int punches = 0;
  // The limit of 10 ends the loop if the punches don't land, so the test fails instead of hanging.
  while (!ai->dead() && punches < 10) {
    pc->Punch();
    // Waits out the whole punch and a few frames more, so that each call starts a new one.
    Seconds(pc->punchTime + 0.05f);
    ++punches;
  }
  // Two punches leave 100 - 68 = 32 health, and the third takes it to -2.
  EXPECT_EQ(punches, 3);  // 34 a punch against 100
  Seconds(0.3f);
  EXPECT_EQ(ai->state, EnemyState::Dead);

  // Jump leaves the ground and comes back.
  pc->Jump();
  Seconds(0.2f);
  EXPECT_GT(hero->transform()->position().y, 0.5f);
  Seconds(2.0f);
  EXPECT_NEAR(hero->transform()->position().y, 0, 0.1f);
}

TEST_F(KitTest, PunchAndKickFireTheEventsTheHeroBinds) {
  Ground();
  GameObject* hero = PlainHero({0, 0, 0});
  GameObject* arm = world_->CreateObject("ArmR", hero->transform());
  arm->transform()->SetLocalPosition({0.42f, 1.18f, 0});
  arm->transform()->SetLocalScale({0.2f, 0.7f, 0.24f});
  arm->AddComponent<MeshRenderer>();
  // Added after the controller, as a scene may list them.
  auto* anim = hero->AddComponent<Animation>();
  // The states carry only a name, a length and an event. They have no tracks, as when a template
  // binds events and leaves the movement to the poses.
  AnimationState punch, kick;
  punch.name = "Punch";
  punch.length = 0.45f;
  // The event lies at 0.2 s, inside the 0.45 s state, so it fires once each time the state is
  // played through.
  punch.events.push_back({0.2f, "EnableCollider", "rightHand"});
  kick.name = "Kick";
  kick.length = 0.6f;
  kick.events.push_back({0.25f, "EnableCollider", "leftKick"});
  anim->states = {punch, kick};
  hero->AddComponent<CharacterPoses>();  // as on the hero templates: poses fill the bound states
  auto* probe = hero->AddComponent<EventProbe>();
  auto* pc = hero->GetComponent<PlayerController>();
  Seconds(0.2f);

  pc->Punch();
  Seconds(pc->punchTime + 0.05f);
  pc->Punch();  // the same state again starts from its top
  Seconds(pc->punchTime + 0.05f);
  pc->Kick();
  Seconds(pc->kickTime + 0.05f);
  // Three plays give three events in order. If the second punch had not restarted its state, there
  // would be a single "rightHand".
  EXPECT_EQ(probe->enabled, (std::vector<std::string>{"rightHand", "rightHand", "leftKick"}));
}

TEST_F(KitTest, LockedCameraKeepsHeroAndTargetApartAndLetsGoOfTheDead) {
  Ground();
  GameObject* hero = PlainHero({0, 0, 0});
  // Straight ahead of the hero, the position in which a camera directly behind him would have the
  // enemy hidden.
  GameObject* enemy = MeleeEnemy({0, 0, 1.5f});
  auto* ai = enemy->GetComponent<EnemyAI>();
  ai->attackDamage = 0;
  auto* cam = world_->CreateObject("Main Camera")->AddComponent<ThirdPersonCamera>();
  cam->target = hero->transform();
  Seconds(0.1f);
  cam->SetTargetLock(enemy->transform());
  // Gives the camera time to swing round to its locked view before it is measured.
  Seconds(1.5f);
  // Seen from the camera, the enemy stands clear of the hero rather than behind him.
  const Vector3 eye = cam->transform()->position();
  Vector3 toHero = hero->transform()->position() - eye,
          toEnemy = enemy->transform()->position() - eye;
  // Flattened, so that only the sideways angle counts and the camera's height can't help the
  // result.
  toHero.y = toEnemy.y = 0;
  EXPECT_GT(Angle(toHero, toEnemy), 9.0f);
  EXPECT_TRUE(cam->hasTargetLock());

  ai->currentHealth = 0;
  // One frame has to be enough: the camera may not depend on the AI's state loop, whose next pass
  // can come later than that.
  Seconds(kFrame);
  EXPECT_FALSE(cam->hasTargetLock());
}

TEST_F(KitTest, PosesSwingLimbsAboutTheirJointsAndKeepBoundEvents) {
  GameObject* c = world_->CreateObject("Figure");
  // Builds a limb as a scaled mesh under the figure. A limb's local y of -0.5 is its lower end and
  // 0.5 its upper end, whatever its size.
  auto part = [&](const char* name, Vector3 at, Vector3 scale) {
    GameObject* go = world_->CreateObject(name, c->transform());
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshRenderer>();
    return go->transform();
  };
  part("LegL", {-0.17f, 0.45f, 0}, {0.26f, 0.9f, 0.3f});
  part("LegR", {0.17f, 0.45f, 0}, {0.26f, 0.9f, 0.3f});
  part("Torso", {0, 1.22f, 0}, {0.62f, 0.68f, 0.36f});
  part("ArmL", {-0.42f, 1.18f, 0}, {0.2f, 0.7f, 0.24f});
  Transform* armR = part("ArmR", {0.42f, 1.18f, 0}, {0.2f, 0.7f, 0.24f});
  part("Head", {0, 1.78f, 0}, {0.34f, 0.36f, 0.34f});
  auto* anim = c->AddComponent<Animation>();
  AnimationState punch;
  punch.name = "Punch";
  punch.length = 0.5f;
  punch.events.push_back({0.2f, "EnableCollider", "rightHand"});
  anim->states.push_back(punch);
  c->AddComponent<CharacterPoses>();

  // No frame has run yet, so the tracks have to be there as soon as CharacterPoses is added, and
  // also for states that nobody bound beforehand.
  for (const char* name : {"Idle", "Walk", "Run", "FastRun", "Punch", "Kick", "Throw", "FlyMagic",
                           "GetHit", "Jump", "die_knees", "FallBack"}) {
    AnimationState* s = anim->GetState(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_FALSE(s->tracks.empty()) << name;
  }
  // The bound punch gains tracks but keeps its own event and length.
  EXPECT_EQ(anim->GetState("Punch")->events.size(), 1u);
  EXPECT_FLOAT_EQ(anim->GetState("Punch")->length, 0.5f);

  // Taken before any pose moves the arm. The arm's centre is at 1.18 and its top at 1.53, so this
  // point, at 1.48, lies 0.05 below the top.
  const Vector3 shoulder = c->transform()->TransformPoint({0.42f, 1.18f + 0.3f, 0});
  Seconds(kFrame);  // Start plays the idle first
  anim->Play("Punch");
  // Stops at the moment of the bound hit event, when the arm should be stretched out.
  Seconds(0.2f);
  // The fist (the arm's far end) is out in front at shoulder height; the shoulder stays put.
  const Vector3 fist = armR->TransformPoint({0, -0.5f, 0});
  EXPECT_GT(fist.z - shoulder.z, 0.5f);
  EXPECT_NEAR(fist.y, shoulder.y, 0.15f);
  // The arm's top end rests 0.05 from the joint. Turning about the joint keeps that distance,
  // whereas turning about the arm's centre would swing the top away.
  EXPECT_NEAR(Distance(armR->TransformPoint({0, 0.5f, 0}), shoulder), 0.05f, 0.1f);

  anim->Play("die_knees");
  // Long enough to be judged in the final pose rather than on the way down.
  Seconds(1.2f);
  // Kneeling: the head comes down by most of a leg.
  EXPECT_LT(c->transform()->Find("Head")->position().y, 1.2f);

  anim->Play("FallBack");
  Seconds(1.0f);
  // Flat on its back behind where it stood: nothing stays up, nothing reaches forward (where
  // the one who knocked it down stands), the head lies a body length back.
  for (Transform* limb : c->transform()->children()) {
    SCOPED_TRACE(limb->gameObject()->name());
    EXPECT_LT(limb->position().y, 0.5f);
    EXPECT_GT(limb->position().y, -0.05f);
    EXPECT_LT(limb->position().z, 0.35f);
  }
  // The head's rest height is 1.78, so a body laid out straight backwards puts it well beyond 1.2
  // behind the feet.
  EXPECT_LT(c->transform()->Find("Head")->position().z, -1.2f);
}

// A brute fighting the hero, with the feedback of the blows it takes.
TEST_F(KitTest, BlowsFlashPushAndShakeAndTheKnockoutBursts) {
  Ground();
  GameObject* hero = PlainHero({0, 0, 0});
  auto* pc = hero->GetComponent<PlayerController>();
  auto* cam = world_->CreateObject("Main Camera")->AddComponent<ThirdPersonCamera>();
  cam->target = hero->transform();
  GameObject* enemy = MeleeEnemy({0, 0, 4});
  // Gives the feedback a visible part to light up, since the flash is read from this renderer's
  // material.
  GameObject* body = world_->CreateObject("Torso", enemy->transform());
  auto* skin = body->AddComponent<MeshRenderer>();
  auto* fb = enemy->AddComponent<HitFeedback>();
  auto* ai = enemy->GetComponent<EnemyAI>();
  // The hero must survive, and blows from the brute must not disturb the shake checks.
  ai->attackDamage = 0;
  world_->NotifySceneLoaded();
  Seconds(0.3f);

  // A miss (the brute out of reach) shakes nothing.
  pc->Punch();
  // Looks shortly after 0.4 of the punch time, when a blow within reach would have been felt.
  Seconds(pc->punchTime * 0.4f + 0.02f);
  EXPECT_FALSE(cam->shaking());
  EXPECT_EQ(fb->hits(), 0);
  Seconds(pc->punchTime);
  enemy->transform()->SetPosition({0, 0, 1.4f});
  Seconds(0.1f);

  pc->Punch();  // turns to the brute by itself
  // Steps single frames up to the hit, because flash, shake and push are short and have to be
  // measured from its first moment. The limit of 60 frames keeps a miss from looping forever.
  for (int i = 0; i < 60 && fb->hits() == 0; ++i) Seconds(kFrame);
  const float before = Distance(enemy->transform()->position(), hero->transform()->position());
  EXPECT_EQ(fb->hits(), 1);
  EXPECT_GT(fb->flashLevel(), 0.5f);
  EXPECT_GT(skin->material->emission.r, 0.5f);
  EXPECT_TRUE(cam->shaking());
  Seconds(fb->pushTime + 0.03f);
  const float after = Distance(enemy->transform()->position(), hero->transform()->position());
  // The push is measured from the frame of the hit, and the margin of a quarter each way allows
  // for the frames at its two ends.
  EXPECT_GT(after - before, fb->pushDistance * 0.75f);
  EXPECT_LT(after - before, fb->pushDistance * 1.25f);
  // By now the push time and the whole flash time have gone by since the hit, so glow and shake
  // must both be over.
  Seconds(fb->flashTime);
  EXPECT_EQ(fb->flashLevel(), 0.0f);
  EXPECT_NEAR(skin->material->emission.r, 0, 1e-4f);
  EXPECT_FALSE(cam->shaking());

  // The knock-out: once only, with a burst and a sound that outlive the brute.
  std::string error;
  // The clip's length decides how long the burst object has to live, as the waits at the end of
  // this test show.
  fb->killSound =
      std::dynamic_pointer_cast<AudioClip>(Assets::Load("AudioClip", "explosion", &error));
  ASSERT_TRUE(fb->killSound) << error;
  // One health left, so the next punch that lands is the knock-out.
  ai->currentHealth = 1;
  pc->Punch();
  for (int i = 0; i < 60 && !fb->killed(); ++i) Seconds(kFrame);
  ASSERT_TRUE(fb->killed());
  // Taken on the frame of the kill, as the starting point for how far the body is thrown.
  const float struck = Distance(enemy->transform()->position(), hero->transform()->position());
  GameObject* burst = world_->Find("HitBurst");
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(burst->GetComponent<ParticleSystem>(), nullptr);
  EXPECT_EQ(burst->GetComponent<ParticleSystem>()->particleCount(), fb->burstCount);
  EXPECT_NE(burst->GetComponent<AudioSource>(), nullptr);
  Ref<GameObject> burstRef = burst;
  Seconds(0.5f);
  // One hit from the first blow and one from the kill.
  EXPECT_EQ(fb->hits(), 2);  // the death pass does not report the kill again
  // Thrown back and left lying there: a dead brute no longer walks.
  const float lying = Distance(enemy->transform()->position(), hero->transform()->position());
  EXPECT_GT(lying - struck, fb->killPushDistance * 0.8f);
  // The burst is an object of its own, so removing the brute must not cut off its sound.
  world_->Destroy(enemy);
  // With the 0.5 s already waited, this stops 0.1 s before the end of the clip; the last wait goes
  // 0.3 s past it.
  Seconds(fb->killSound->length() - 0.6f);
  EXPECT_NE(burstRef, nullptr);  // still sounding
  Seconds(0.4f);
  EXPECT_EQ(burstRef, nullptr);
}

TEST_F(KitTest, HeroStopsAtTheCratesOfTheLevel) {
  PlayLevel();
  PlayerController& hero = Hero();
  GameObject* crate = nullptr;
  // The loop runs on after a match, so the last crate in the list is the one used.
  for (Transform* c : world_->Find("CitySquare")->transform()->children())
    if (c->gameObject()->name() == "Crate") crate = c->gameObject();
  ASSERT_NE(crate, nullptr);
  const Vector3 at = crate->transform()->position();
  const float half = crate->transform()->lossyScale().z * 0.5f;
  // Places the hero 3 units in front of the crate's near face, turned towards +z so that "w" leads
  // straight to it.
  hero.GetComponent<Rigidbody>()->SetPosition({at.x, 0, at.z - half - 3});
  hero.GetComponent<Rigidbody>()->SetRotation(Euler(0, 0, 0));
  Seconds(0.2f);
  Input::Get().SetKey("w", true);
  Seconds(1.5f);
  Input::Get().SetKey("w", false);
  const Vector3 p = hero.transform()->position();
  // The two checks together put the hero between 0.2 and 0.6 in front of the near face: stopped by
  // the crate, but close up to it.
  EXPECT_LT(p.z, at.z - half - 0.2f);
  EXPECT_GT(p.z, at.z - half - 0.6f);  // it did walk up to the crate
}

// Whatever comes between the follow camera and the hero, the camera ends up seeing the hero
// with nothing in its own space, and eases back out once the way is clear.
TEST_F(KitTest, FollowCameraPullsInFrontOfWhatComesBetween) {
  struct Case {
    const char* name;
    Vector3 at, size;  // a box between them; size 0: a brute
  } cases[] = {
      {"a wall behind the hero", {0, 2, -3}, {6, 4, 0.4f}},
      {"a wall beside the line of sight", {0.4f, 2, -5}, {0.5f, 4, 6}},
      {"a brute at the hero's heels", {0, 0, -1.3f}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a world of its own, so neither the block nor the camera's eased position
    // carries over from the one before.
    world_ = std::make_unique<World>();
    world_->MakeCurrent();
    Ground();
    GameObject* hero = PlainHero({0, 0, 0});
    auto* cam = world_->CreateObject("Main Camera")->AddComponent<ThirdPersonCamera>();
    cam->target = hero->transform();
    GameObject* block = nullptr;
    // A zero size marks the case that uses a brute instead of a box.
    if (c.size.x > 0) {
      block = world_->CreateObject("Block");
      block->transform()->SetPosition(c.at);
      block->AddComponent<BoxCollider>()->size = c.size;
    } else {
      block = MeleeEnemy(c.at);
      // Switched off entirely, because a walking brute would change what stands between camera and
      // hero.
      block->GetComponent<EnemyAI>()->SetEnabled(false);  // it stands still
    }
    Seconds(0.6f);
    const Vector3 eye = cam->transform()->position();
    const Vector3 pivot = hero->transform()->position() + Vector3(0, cam->pivotHeight, 0);
    // The camera may answer by coming closer or by rising. Either is accepted, but one of them has
    // to show.
    EXPECT_TRUE(cam->reach() < cam->distance - 0.5f || cam->lift() > 5) << "it did nothing";
    std::vector<Collider*> around;
    // Slightly smaller than the camera's own radius, so that resting against a surface does not
    // count as being inside it.
    Physics::OverlapSphere(eye, cam->collisionRadius * 0.95f, around);
    // The message is built only when the check fails, so around[0] is not read from an empty list.
    EXPECT_TRUE(around.empty()) << "the eye is inside " << around[0]->gameObject()->name();
    RaycastHit hit;
    // The line ends inside the hero, so a hit on the hero's own collider is expected and fine.
    if (Physics::Linecast(eye, pivot, hit)) {
      EXPECT_TRUE(hit.transform->IsChildOf(hero->transform()))
          << "the view is blocked by " << hit.gameObject->name();
    }

    block->SetActive(false);
    // Two frames after the way clears, the camera must still be well on its way out; the long wait
    // below then lets it arrive.
    Seconds(kFrame * 2);
    EXPECT_TRUE(cam->reach() < cam->distance - 0.2f || cam->lift() > 3) << "it jumped back";
    Seconds(2.5f);
    EXPECT_NEAR(cam->reach(), cam->distance, 0.05f);
    EXPECT_NEAR(cam->lift(), 0, 0.5f);
  }
}

TEST_F(KitTest, PushStopsAtAWall) {
  Ground();
  GameObject* wall = world_->CreateObject("Wall");
  wall->transform()->SetPosition({0, 1, -0.6f});
  // With its centre at z = -0.6 and a depth of 0.2, the wall's near face is at z = -0.5.
  wall->AddComponent<BoxCollider>()->size = {4, 2, 0.2f};
  GameObject* victim = world_->CreateObject("Victim");
  auto* fb = victim->AddComponent<HitFeedback>();
  Seconds(0.1f);
  // The blow comes from z = 2, so the push goes towards -z, and a strength of 3 makes it an
  // unusually strong one.
  fb->Hit({0, 0, 2}, 3);  // a hard blow toward the wall
  Seconds(0.5f);
  // The victim has to stop more than 0.1 in front of the face, at z above -0.4. The check after it
  // makes sure that it moved at all.
  EXPECT_GT(victim->transform()->position().z, -0.5f + 0.1f);
  EXPECT_LT(victim->transform()->position().z, 0);
}

}  // namespace
}  // namespace sw::kits
