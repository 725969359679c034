#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/FlareOcclusion.h"
#include "engine/render/Camera.h"
#include "engine/render/LensFlare.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace sw {
namespace {

// A flare 30 m in front of the camera, with or without a wall between them. The wall's own
// mesh is not drawn: only the collider hides the flare.
TEST(FlareOcclusion, ASolidColliderOnTheLineHidesTheFlareAndATriggerDoesNot) {
  std::string error;
  auto ctx = OffscreenContext::Create(160, 100, &error);
  if (!ctx) GTEST_SKIP() << "no GL context: " << error;
  RegisterPhysicsTypes();
  RegisterRenderTypes();
  struct Case {
    const char* what;
    bool wall, trigger;
    bool visible;
  } cases[] = {{"open line", false, false, true},
               {"wall", true, false, false},
               {"trigger volume", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.MakeCurrent();
    ctx->Attach(world);
    InstallFlareOcclusion(world);
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    GameObject* flareGo = world.CreateObject("Flare");
    flareGo->transform()->SetPosition({0, 0, 30});
    LensFlare* flare = flareGo->AddComponent<LensFlare>();
    flare->fadeSpeed = 100;  // fully in or out within a frame
    if (c.wall) {
      GameObject* wall = world.CreateObject("Wall");
      wall->transform()->SetPosition({0, 0, 15});
      auto* box = wall->AddComponent<BoxCollider>();
      box->size = {10, 10, 1};
      box->isTrigger = c.trigger;
    }
    for (int i = 0; i < 3; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(flare->visibility(), c.visible ? 1.0f : 0.0f);
    world.Get<Renderer>().DetachContext();
  }
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace sw
