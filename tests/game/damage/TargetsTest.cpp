// What the blasts and hits reach: the hit points of vehicles and their wrecks, gunners and
// soldiers through DamageControl, and ships going down.
#include <gtest/gtest.h>

#include "DamageFixture.h"
#include "engine/base/Log.h"
#include "engine/scene/SceneLoader.h"
#include "game/enemies/EnemyScript.h"

namespace sw::game::testing {
namespace {

class Targets : public DamageFixture {
 protected:
  // A helicopter's collider object with its hit points, effects and wreck, flying at velocity.
  DamageManager* Vehicle(const char* name, Vector3 at, Vector3 velocity, const char* wreck) {
    GameObject* v = Box(name, at);
    v->transform()->SetEulerAngles({0, 30, 0});
    Body(v)->SetVelocity(velocity);
    auto* dm = v->AddComponent<DamageManager>();
    dm->paticle = {Template("Splash"), Template("Dust"), nullptr, nullptr, Template("Sparks")};
    if (wreck) {
      GameObject* w = Template(wreck);
      w->AddComponent<BoxCollider>();
      Body(w);
      dm->Effect = w;
    }
    return dm;
  }
  void Blast(Vector3 at, int damage) {
    DamageShoot* m = Round("missile", at, {0, 0, 0}, true, damage);
    m->Effect.Reset();
    m->Active();
  }
};

TEST_F(Targets, HelicopterGoesDownOnTheFourthBlastAndItsWreckFliesOn) {
  const Vector3 v{12, 0, -4};
  DamageManager* heli = Vehicle("HelicopterEnemy", {0, 40, 0}, v, "heli_wreck");
  Ref<GameObject> alive = heli->gameObject();
  Frames(1);
  for (int blast = 1; blast <= 4; ++blast) {
    SCOPED_TRACE(blast);
    Blast(heli->transform()->position() + Vector3(0, 0, -5), 25);
    EXPECT_EQ(Spawned::Count("Sparks(Clone)"), blast);
    EXPECT_EQ(Spawned::Count("heli_wreck(Clone)"), blast == 4 ? 1 : 0);
    EXPECT_EQ(heli->HP, 100 - 25 * blast);
    const Vector3 last = alive->transform()->position();
    Frames(1);
    EXPECT_EQ(!alive, blast == 4);
    if (blast == 4) {
      // The wreck takes the place the helicopter had, its turn and its velocity.
      GameObject* wreck = world_->Find("heli_wreck(Clone)");
      ASSERT_NE(wreck, nullptr);
      EXPECT_LT(Distance(Spawned::notes.back().at, last), 1e-4f);
      EXPECT_NEAR(wreck->transform()->eulerAngles().y, 30, 0.01f);
      const Vector3 wv = wreck->GetComponent<Rigidbody>()->velocity();
      EXPECT_NEAR(wv.x, v.x, 0.05f);
      EXPECT_NEAR(wv.z, v.z, 0.05f);
    }
  }
  EXPECT_EQ(level_->Objectives, 5) << "a vehicle shot down is no objective";
}

TEST_F(Targets, TheKillerDecidesTheWreck) {
  struct Case {
    const char* killerTag;  // none: a round's hit, handed on as "SetDamage"
    const char* wreck;
    const char* shown;  // besides the hit sparks
    float lift;         // [m] of the wreck above the vehicle
  } cases[] = {
      {"missile", "heli_wreck", "heli_wreck(Clone)", 0},
      {"missile", "f16a_Dead_off", "f16a_Dead_off(Clone)", 2},
      {"water", "f16a_Dead_off", "Splash(Clone)", 0},
      {"Terrain", "f16a_Dead_off", "Dust(Clone)", 0},
      {nullptr, "f16a_Dead_off", "f16a_Dead_off(Clone)", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.killerTag ? c.killerTag : "a round") + std::string(" ") + c.wreck);
    Restart();
    DamageManager* jet = Vehicle("f16a", {5, 30, 5}, {0, 0, 0}, c.wreck);
    GameObject* killer = nullptr;
    if (c.killerTag) {
      killer = world_->CreateObject("Killer");
      killer->SetTag(c.killerTag);
    }
    auto hit = [&] {
      if (killer)
        jet->ApplyDamage(100, killer);
      else
        jet->gameObject()->SendMessage("SetDamage", 100, true);
    };
    Frames(1);
    hit();
    ASSERT_EQ(Spawned::notes.size(), 2u);
    EXPECT_EQ(Spawned::notes[0].name, "Sparks(Clone)");
    EXPECT_EQ(Spawned::notes[1].name, c.shown);
    EXPECT_NEAR(Spawned::notes[1].at.y, 30 + c.lift, 1e-4f);
    // Hits in the same frame, after the end, show but bring no second wreck.
    hit();
    EXPECT_EQ(Spawned::notes.size(), 3u);
    Frames(1);
    EXPECT_EQ(world_->Find("f16a"), nullptr);
  }
}

TEST_F(Targets, SoldierCaughtInBlastsDiesOnceAndCountsOnce) {
  EnemyScript* s = Soldier({0, 0, 0}, 0);
  s->gameObject()->AddComponent<DamageControl>();
  Frames(1);
  Blast({3, 1, 0}, 60);
  EXPECT_FLOAT_EQ(s->health, 40);
  EXPECT_FALSE(s->isdead);
  for (int i = 0; i < 2; ++i) Blast({3, 1, 0}, 60);
  EXPECT_TRUE(s->isdead);
  Frames(1);
  EXPECT_EQ(level_->Objectives, 4);
}

TEST_F(Targets, GunnerTurnsTowardTheTankOnlyWhileItLives) {
  EnemyScript* s = Soldier({0, 0, 0}, 0);
  auto* dc = s->gameObject()->AddComponent<DamageControl>();
  GameObject* tank = world_->CreateObject("Tank");
  tank->transform()->SetPosition({10, 5, 0});  // to its right and above: it turns flat
  dc->Tank = tank;
  Seconds(1);
  Vector3 e = s->transform()->eulerAngles();
  EXPECT_NEAR(e.y, 90, 0.5f);
  EXPECT_NEAR(e.x, 0, 1e-3f);
  s->ApplyDamage(100);
  tank->transform()->SetPosition({0, 0, -10});
  Seconds(1);
  EXPECT_NEAR(s->transform()->eulerAngles().y, 90, 0.5f) << "the dead stay as they fell";
}

TEST_F(Targets, RoundsStrikingADamageControlAreLoggedAndBulletsTakeTen) {
  struct Case {
    const char* tag;
    bool trigger;
    const char* line;
    std::vector<int> taken;
  } cases[] = {
      {"bullet", false, " hit me DamageControl;", {10}},
      {"Untagged", false, " hit me DamageControl;", {}},
      {"bullet", true, " hit me DamageControl", {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag + std::string(c.trigger ? " trigger" : " contact"));
    Restart();
    Log::Capture log;
    Taken* t = Target("Gunner", {0, 0, 3});
    t->GetComponent<BoxCollider>()->isTrigger = c.trigger;
    GameObject* r = world_->CreateObject("Stone");
    r->SetTag(c.tag);
    r->AddComponent<SphereCollider>()->radius = 0.2f;
    Body(r)->SetVelocity({0, 0, 20});
    Seconds(0.3f);
    EXPECT_EQ(t->amounts, c.taken);
    int exact = 0;
    for (const Log::Line& l : log.lines()) exact += l.text == c.line;
    EXPECT_EQ(exact, 1);
    EXPECT_EQ(log.Count("Stone hit me :("), c.taken.empty() ? 0u : 1u);
  }
}

// The game's own aircraft and shots, as the missions have them. A round hands an aircraft what it
// carries, no more (no flat ten for a bullet on top); a missile strikes by its blast alone, once;
// a ground gun still takes the flat ten besides the round.
TEST_F(Targets, EachShotOfTheGameCountsOnceOnWhatItStrikes) {
  struct Case {
    const char* target;  // a template, or "parked": the first jet on the carrier's deck
    const char* shot;
    int besides;  // taken on top of the shot's Damage
  } cases[] = {
      {"heli_attack", "bullet_player", 0},
      {"enemy_jet", "bullet_player", 0},
      {"parked", "bullet_player", 0},
      {"heli_attack", "missile_player", 0},
      {"enemy_jet", "missile_player", 0},
      {"parked", "missile_player", 0},
      {"heli_attack", "bullet_enemy", 0},      // a turret's round
      {"heli_attack", "bullet_enemy air", 0},  // another helicopter's, an enemy jet's
      {"gunner", "bullet_player", DamageControl::kBulletDamage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shot) + " on " + c.target);
    Restart();
    GameObject* t = nullptr;
    if (std::string_view(c.target) == "parked") {
      GameObject* carrier =
          world_->Instantiate(LoadTemplate(*world_, "carrier"), {0, 0, 300}, Identity());
      t = carrier->transform()->Find("Spot1/f16a_carrier")->gameObject();
    } else {
      GameObject& tmpl = LoadTemplate(*world_, c.target);
      t = world_->Instantiate(tmpl, {0, 40, 300}, Identity());
      t->SetName(tmpl.name());  // as a mission places it: blasts go by this name
    }
    // It holds still and holds its fire.
    for (const auto& comp : t->components())
      for (const char* type : {"HelicopterBehaviourF", "ShootGuideMissile", "FlightSystem",
                               "AIController", "WeaponController"})
        if (comp->type()->name == type) static_cast<Behaviour*>(comp.get())->SetEnabled(false);
    auto hitPoints = [&] {
      if (auto* dm = t->GetComponent<DamageManager>()) return float(dm->HP);
      return t->GetComponent<EnemyScript>()->health;
    };
    Frames(1);
    const float before = hitPoints();
    // From 25 m off its left side, at the middle of its collider.
    const Vector3 aim = t->GetComponent<Collider>()->worldBounds().center();
    const Vector3 from = aim - Vector3(25, 0, 0);
    GameObject& tmpl = LoadTemplate(*world_, c.shot);
    GameObject* shot = world_->Instantiate(tmpl, from, LookRotation(vec::right));
    shot->GetComponent<Rigidbody>()->SetVelocity(vec::right * 200.0f);
    Ref<GameObject> flying = shot;
    Seconds(1);
    EXPECT_FALSE(flying) << "it struck";
    EXPECT_EQ(before - hitPoints(), tmpl.GetComponent<DamageShoot>()->Damage + c.besides);
  }
}

// The same as a level would have it: a helicopter and missiles written in a scene file, with the
// game's own effect and wreck templates.
TEST_F(Targets, MissilesFromASceneFileBringDownItsHelicopter) {
  const char* scene = R"({"objects": [
    {"name": "HelicopterEnemy", "tag": "Enemy", "position": [0, 30, 20],
     "components": [
       {"type": "Rigidbody", "useGravity": false},
       {"type": "BoxCollider", "size": [3, 3, 10]},
       {"type": "DamageManager", "HP": 50, "HitSound": ["hit_metal", "impact"],
        "Effect": "heli_wreck", "paticle": ["fx_splash_big", "fx_dust", null, null, "fx_hit"]}]},
    {"name": "Missile1", "tag": "missile", "position": [0, 30, 0],
     "components": [
       {"type": "Rigidbody", "useGravity": false},
       {"type": "SphereCollider", "radius": 0.5},
       {"type": "DamageShoot", "Explosive": true, "Damage": 25, "Effect": "fx_explosion",
        "waterEffecet": "fx_water_splash", "hit": "impact"}]},
    {"name": "Missile2", "tag": "missile", "position": [0, 30, 80],
     "components": [
       {"type": "Rigidbody", "useGravity": false},
       {"type": "SphereCollider", "radius": 0.5},
       {"type": "DamageShoot", "Explosive": true, "Damage": 25, "Effect": "fx_explosion"}]}
  ]})";
  LoadedObjects loaded = LoadSceneText(*world_, scene, "air.json");
  world_->AwakeObjects(loaded.roots);
  // From either side, the second one still far out when the first goes off.
  world_->Find("Missile1")->GetComponent<Rigidbody>()->SetVelocity({0, 0, 60});
  world_->Find("Missile2")->GetComponent<Rigidbody>()->SetVelocity({0, 0, -60});
  Ref<GameObject> heli = world_->Find("HelicopterEnemy");
  Seconds(1);
  EXPECT_FALSE(heli);
  EXPECT_NE(world_->Find("heli_wreck(Clone)"), nullptr);
  EXPECT_EQ(world_->FindObjectsOfType<DamageShoot>().size(), 0u);
  int blasts = 0, hits = 0;
  for (GameObject* root : world_->roots()) {
    blasts += root->name() == "fx_explosion(Clone)";
    hits += root->name() == "fx_hit(Clone)";
  }
  EXPECT_EQ(blasts, 2);
  EXPECT_EQ(hits, 2);
}

}  // namespace
}  // namespace sw::game::testing
