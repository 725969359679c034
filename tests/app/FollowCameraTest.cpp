// The follow camera over whole bot runs of the training and the hero missions: at the end of no
// frame is the eye inside a solid collider (a wall, a crate, a trunk, an enemy) or inside a
// tree's crown, which would fill the screen with the inside of it.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "TempSave.h"
#include "app/Bot.h"
#include "app/Play.h"
#include "app/Runner.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameRun.h"
#include "game/flow/LevelSelect.h"
#include "game/hero/SpawnPrefabs.h"

namespace sw {
namespace {

// Inside the cone of a crown: base radius 0.5 at y = -0.5 to the apex at +0.5, in its own space.
bool InsideCrown(const Transform& crown, const Vector3& p) {
  const Vector3 q = crown.InverseTransformPoint(p);
  if (q.y < -0.5f || q.y > 0.5f) return false;
  return std::hypot(q.x, q.z) <= 0.5f * (0.5f - q.y);
}

TEST(FollowCamera, NeverEndsAFrameInsideAColliderOrACrownOverABotRunOfEachHeroMission) {
  game::RegisterAllTypes();
  for (int mission = 1; mission <= 4; ++mission) {
    SCOPED_TRACE(mission);
    test::TempSave save("camera");
    game::StartNewRun();
    game::GameManager::Instance().CurrentLevel = mission;
    game::LevelSelect::selectedCharacter = 0;
    RunOptions o;
    o.scene = "3";
    o.frames = 1500;
    o.every = 0;
    InstallEngineHooks(o);
    bot::Bot player;
    int frames = 0, inside = 0;
    std::string first;
    std::vector<Collider*> near;
    std::vector<Transform*> crowns;
    Hooks().beforeStep = [&](World& world) {
      // The camera as the last frame left it.
      if (crowns.empty())
        for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
          if (r->gameObject()->name() == "Crown") crowns.push_back(r->transform());
      Camera* cam = Camera::main();
      GameObject* hero = game::SpawnPrefabs::currentPlayer.get();
      if (cam && hero && Time::timeScale() > 0) {
        ++frames;
        const Vector3 eye = cam->transform()->position();
        std::string what;
        Physics::OverlapSphere(eye, 0.05f, near);
        for (Collider* c : near)
          if (!c->transform()->IsChildOf(hero->transform())) what = c->gameObject()->path();
        for (Transform* t : crowns)
          if (t->gameObject()->activeInHierarchy() && InsideCrown(*t, eye))
            what = t->gameObject()->path();
        if (!what.empty() && inside++ == 0)
          first = "frame " + std::to_string(Time::frameCount()) + ": " + what;
      }
      player.Frame(world);
    };
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadless(o, out, err), 0) << err.str();
    Hooks().beforeStep = nullptr;
    EXPECT_GT(frames, 300) << "the mission was played";
    EXPECT_EQ(inside, 0) << first;
  }
  game::StartNewRun();
}

// The camera keeps its eye out of solid things; a crown is one: its collider holds the whole
// cone (the base's rim and the apex), so the eye never gets into the green.
TEST(FollowCamera, EveryTreeCrownIsSolidToTheCamera) {
  game::RegisterAllTypes();
  test::TempSave save("crowns");
  game::StartNewRun();
  game::GameManager::Instance().CurrentLevel = 4;
  RunOptions o;
  o.scene = "3";
  o.frames = 1;
  o.every = 0;
  InstallEngineHooks(o);
  int crowns = 0;
  Hooks().beforeStep = [&](World& world) {
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(true)) {
      if (r->gameObject()->name() != "Crown") continue;
      ++crowns;
      SCOPED_TRACE(r->gameObject()->path());
      const Collider* c = r->GetComponent<Collider>();
      ASSERT_TRUE(c && !c->isTrigger);
      const Bounds b = c->worldBounds();
      const Transform& t = *r->transform();
      for (Vector3 p : {Vector3(0.5f, -0.5f, 0), Vector3(-0.5f, -0.5f, 0), Vector3(0, -0.5f, 0.5f),
                        Vector3(0, -0.5f, -0.5f), Vector3(0, 0.5f, 0)})
        EXPECT_TRUE(b.Contains(t.TransformPoint(p) + (b.center() - t.TransformPoint(p)) * 1e-3f));
    }
  };
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadless(o, out, err), 0) << err.str();
  Hooks().beforeStep = nullptr;
  EXPECT_GT(crowns, 0);
  game::StartNewRun();
}

}  // namespace
}  // namespace sw
