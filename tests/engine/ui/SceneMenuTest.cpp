// A menu written as a scene file: every widget field a scene author uses, wired handlers.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/OverlayTexture.h"
#include "engine/ui/Slider.h"

namespace sw::uitest {
namespace {

// Loads a pause menu from scene text and checks that it behaves like one built in code. The text
// names component types, nests widgets and wires events to methods of a recording object. The test
// loads and awakens the objects, steps a frame for layout, then drives the menu by pointer, by
// scripted click and by setting a value, comparing the recorded calls each time. A second scene
// with a bad field value must fail to load.
constexpr const char* kMenu = R"({
  "objects": [
    { "name": "Handlers", "components": [ { "type": "UITestReceiver" } ] },
    { "name": "Menu", "components": [ { "type": "Canvas", "matchWidthOrHeight": 0.5 } ],
      "children": [
        { "name": "Hit", "components": [
            { "type": "OverlayTexture", "texture": "white", "color": [0.5, 0, 0, 0.25],
              "pixelInset": { "x": 0, "y": 0, "width": 800, "height": 480 } } ] },
        { "name": "Panel",
          "components": [
            { "type": "UIRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
              "sizeDelta": [400, 300] },
            { "type": "Image", "color": "#141b29f0", "cornerRadius": 16, "shadow": true } ],
          "children": [
            { "name": "Title", "components": [
                { "type": "UIRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                  "sizeDelta": [0, 50] },
                { "type": "Text", "text": "PAUSED", "fontSize": 30, "bold": true,
                  "alignment": "MiddleCenter" } ] },
            { "name": "Resume", "components": [
                { "type": "UIRect", "anchoredPosition": [0, -20], "sizeDelta": [200, 50] },
                { "type": "Button", "onClick": [
                    { "target": "/Handlers", "method": "Level", "intArg": 4 },
                    { "target": "/Handlers", "method": "Named", "stringArg": "resume" } ],
                  "onPointerDown": [ { "target": "/Handlers", "method": "Hit" } ] } ],
              "children": [
                { "name": "Label", "components": [
                    { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                      "sizeDelta": [0, 0] },
                    { "type": "Text", "text": "Resume", "color": [0.1, 0.08, 0.05] } ] } ] },
            { "name": "Volume", "components": [
                { "type": "UIRect", "anchoredPosition": [0, 60], "sizeDelta": [300, 30] },
                { "type": "Slider", "value": 0.5, "direction": "LeftToRight",
                  "onValueChanged": [ { "target": "/Handlers", "method": "Volume" } ] } ] }
          ] }
      ] }
  ]
})";

TEST_F(UITest, MenuFromASceneFile) {
  // The fixture's SetUp has already registered the interface types and the name UITestReceiver,
  // which the scene text refers to.
  RegisterRenderTypes();
  LoadedObjects loaded = LoadSceneText(world, kMenu, "menu.json");
  world.AwakeObjects(loaded.roots);
  // This is the receiver created by the scene, not the fixture's own receiver member, which gets
  // none of these calls.
  Receiver* handlers = world.Find("Handlers")->GetComponent<Receiver>();
  ASSERT_NE(handlers, nullptr);
  GameObject* resume = world.Find("/Menu/Panel/Resume");
  ASSERT_NE(resume, nullptr);
  EXPECT_NE(world.Find("/Menu/Hit")->GetComponent<OverlayTexture>()->texture, nullptr);

  Step();
  // The resume button sits 20 reference pixels below the centre; at 800 x 480 that is a pixel.
  const Rect r = resume->GetComponent<UIRect>()->screenRect();
  // The scene gives this widget no anchors, and the result shows it placed from the panel's
  // centre: (400, 240 - 20) less half of 200 x 50 gives (300, 195).
  EXPECT_EQ(r, Rect(300, 195, 200, 50));
  EXPECT_EQ(world.Get<UISystem>().HitTest({400, 220}), resume) << "the label passes the press";

  Tap({400, 220});
  // Order matters: the press runs onPointerDown and records "Hit", then the release runs the two
  // onClick entries in the order they are listed.
  EXPECT_EQ(handlers->calls, (std::vector<std::string>{"Hit", "Level 4", "Named resume"}));

  handlers->calls.clear();
  // A scripted click must run the same three handlers as the tap, the pointer-down one included,
  // with no pointer movement or frame step.
  EXPECT_TRUE(world.Get<UISystem>().Click(*resume));
  EXPECT_EQ(handlers->calls, (std::vector<std::string>{"Hit", "Level 4", "Named resume"}));

  handlers->calls.clear();
  // Setting the value from code notifies the wired handler at once. It changes from 0.5 to 0.75,
  // and the expected text is built with to_string just as the receiver builds it.
  world.Find("/Menu/Panel/Volume")->GetComponent<Slider>()->SetValue(0.75f);
  EXPECT_EQ(handlers->calls, std::vector<std::string>{"Volume " + std::to_string(0.75f)});
}

TEST_F(UITest, BadWidgetFieldsFailTheLoad) {
  // The JSON itself is well formed. "Centre" is not an alignment name, unlike "MiddleCenter"
  // above, and must raise SceneError rather than fall back to a default.
  const char* bad = R"({ "objects": [ { "name": "Menu", "components": [
      { "type": "Text", "alignment": "Centre" } ] } ] })";
  EXPECT_THROW(LoadSceneText(world, bad, "bad.json"), SceneError);
}

}  // namespace
}  // namespace sw::uitest
