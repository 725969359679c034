// The engine's showcase scene, every piece at once: it draws at both reference sizes, its
// lights and overlays fade, its bar fills, and its widget and GUI-pass buttons change the
// status text and play the click.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/GUIPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/OverlayTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace sw {
namespace {

class DemoScene : public ::testing::Test {
 protected:
  void Load(int width, int height) {
    std::string error;
    ctx = OffscreenContext::Create(width, height, &error);
    if (!ctx) GTEST_SKIP() << "no GL context: " << error;
    RegisterRenderTypes();
    RegisterUITypes();
    RegisterAudioTypes();
    world = std::make_unique<World>();
    world->MakeCurrent();
    ctx->Attach(*world);
    LoadedObjects loaded = LoadSceneFile(*world, Assets::DataPath("scenes/engine_demo.json"));
    world->AwakeObjects(loaded.roots);
  }
  void TearDown() override {
    if (world) world->Get<Renderer>().DetachContext();
    world.reset();
    ctx.reset();
    Screen::SetSize(1280, 720);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->Step(1.0f / 60);
  }
  template <class T>
  T* Find(const char* path) {
    GameObject* go = world->Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  std::unique_ptr<OffscreenContext> ctx;
  std::unique_ptr<World> world;
};

TEST_F(DemoScene, DrawsAtBothReferenceSizes) {
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{800, 480}}) {
    Load(width, height);
    if (!ctx) return;
    Step(60);
    Renderer& r = world->Get<Renderer>();
    EXPECT_GE(r.stats().meshesDrawn, 15);
    EXPECT_GT(r.stats().particles, 50);
    EXPECT_TRUE(world->Get<UISystem>().lastFrame().submitted);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(r.ReadPixels(px, w, h));
    EXPECT_EQ(w, width);
    // Sky at the top centre is blue over red; the widget panel at the top right is dark (a
    // point beside its volume label, in reference pixels scaled as the canvas scales).
    const uint8_t* sky = &px[(size_t(2) * w + w / 2) * 4];
    EXPECT_GT(sky[2], sky[0] + 20);
    const float scale = std::sqrt(w / 800.0f * (h / 480.0f));
    const uint8_t* panel = &px[(size_t(139 * scale) * w + size_t(w - 21 * scale)) * 4];
    EXPECT_LT(panel[0] + panel[1] + panel[2], 3 * 80);
    const std::string name = std::string(SW_BINARY_DIR) + "/engine-demo-" + std::to_string(width) +
                             "x" + std::to_string(height) + ".png";
    EXPECT_TRUE(r.SaveScreenshot(name));
    TearDown();
  }
}

TEST_F(DemoScene, LightsOverlaysAndBarMove) {
  Load(800, 480);
  if (!ctx) return;
  Light* beacon = Find<Light>("/Tower/Beacon");
  Image* fill = Find<Image>("/Canvas/Panel/Fill Track/Fill");
  OverlayTexture* crosshair = Find<OverlayTexture>("/Crosshair");
  ASSERT_TRUE(beacon && fill && crosshair);
  Step(36);  // 0.6 s: half way up the beacon's 1.2 s fade
  EXPECT_NEAR(beacon->intensity, 1.5f, 0.1f);
  EXPECT_NEAR(fill->fillAmount, 0.2f, 0.02f);
  const float alpha = crosshair->color.a;
  Step(36);
  EXPECT_NEAR(beacon->intensity, 3, 0.1f);
  EXPECT_NEAR(fill->fillAmount, 0.4f, 0.02f);
  EXPECT_LT(crosshair->color.a, alpha);
  Step(72);
  EXPECT_NEAR(beacon->intensity, 0, 0.1f) << "it fades back out";
}

TEST_F(DemoScene, ButtonsChangeTheTextAndClick) {
  Load(800, 480);
  if (!ctx) return;
  Step(2);
  Text* status = Find<Text>("/Canvas/Panel/Status");
  AudioSource* click = Find<AudioSource>("/Click Sound");
  ASSERT_TRUE(status && click);
  EXPECT_EQ(status->text, "Press the button");
  EXPECT_FALSE(click->isPlaying());

  ASSERT_TRUE(world->Get<UISystem>().Click(*world->Find("/Canvas/Panel/Press")));
  EXPECT_EQ(status->text, "Button clicked");
  EXPECT_TRUE(click->isPlaying());
  click->Stop();

  // The GUI-pass button, pressed and released with the pointer at its centre (its rectangle
  // is top-left; the pointer bottom-left).
  const Rect r = Find<GUIPanel>("/GUI Pass")->buttonRect;
  Input::Get().SetPointer({r.x + r.width / 2, 480 - (r.y + r.height / 2)});
  Input::Get().SetMouseButton(0, true);
  Step();
  Input::Get().SetMouseButton(0, false);
  Step();
  EXPECT_EQ(status->text, "GUI button clicked");
  EXPECT_TRUE(click->isPlaying());
}

}  // namespace
}  // namespace sw
