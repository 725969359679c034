// The effect and wreck templates the damage code leaves behind: each one loads, shows
// particles, lights up and sounds at once; the flashes die away, and what no one removes
// (splashes and dust of a crash, wrecks) clears itself away.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"

namespace sw::game::testing {
namespace {

TEST(Effects, ShowAtOnceFadeAndClearAway) {
  RegisterAllTypes();
  struct Case {
    const char* name;
    bool flashFades;    // a wreck's fire flickers on instead
    float clearsAfter;  // [s] of its own; 0: the spawner removes it
    bool falls;
  } cases[] = {
      {"fx_impact", true, 0, false},       {"fx_explosion", true, 0, false},
      {"fx_water_splash", true, 0, false}, {"fx_hit", true, 0, false},
      {"fx_dust", true, 5, false},         {"fx_splash_big", true, 6, false},
      {"f16a_Dead_off", false, 12, true},  {"heli_wreck", false, 12, true},
  };
  constexpr float kFrame = 1.0f / 60.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.MakeCurrent();
    Physics::SetGravity({0, -9.81f, 0});
    GameObject& tmpl = LoadTemplate(w, c.name);
    Ref<GameObject> fx = w.Instantiate(tmpl, {0, 50, 0}, Identity());
    w.Step(kFrame);
    int particles = 0;
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>())
      particles += ps->particleCount();
    EXPECT_GT(particles, 0);
    std::vector<Light*> lights = fx->GetComponentsInChildren<Light>();
    ASSERT_FALSE(lights.empty());
    EXPECT_GT(lights[0]->intensity, 0.5f);
    auto* sound = fx->GetComponentInChildren<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->clip, nullptr);
    auto* body = fx->GetComponent<Rigidbody>();
    EXPECT_EQ(body != nullptr && !body->isKinematic, c.falls);

    for (int i = 0; i < 60; ++i) w.Step(kFrame);
    ASSERT_TRUE(fx);
    if (c.flashFades) {
      for (Light* l : lights) EXPECT_LT(l->intensity, 0.01f);
    } else {
      EXPECT_GT(lights[0]->intensity, 1.0f);
    }
    if (c.falls) {
      EXPECT_LT(fx->transform()->position().y, 47.0f);
    }
    if (c.clearsAfter > 0) {
      const int frames = static_cast<int>((c.clearsAfter - 1) / kFrame) + 2;
      for (int i = 0; i < frames; ++i) w.Step(kFrame);
      EXPECT_FALSE(fx);
    }
  }
}

}  // namespace
}  // namespace sw::game::testing
