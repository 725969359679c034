// Small scene-building helpers shared by the interface tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace sw::uitest {

// Records what scene-wired handlers receive.
class Receiver : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
  void Volume(float v) { calls.push_back("Volume " + std::to_string(v)); }
  void Named(std::string s) { calls.push_back("Named " + s); }
  static void Describe(TypeInfo<Receiver>& t) {
    t.Method("Hit", &Receiver::Hit)
        .Method("Level", &Receiver::Level)
        .Method("Volume", &Receiver::Volume)
        .Method("Named", &Receiver::Named);
  }
};

inline UICall Call(GameObject* target, std::string method, int intArg = 0) {
  UICall c(target, std::move(method));
  c.intArg = intArg;
  return c;
}

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUITypes();
    TypeRegistry::Get().Register<Receiver, Behaviour>("UITestReceiver");
    Screen::SetSize(800, 480);
    world.MakeCurrent();
    receiverObject = world.CreateObject("Receiver");
    receiver = receiverObject->AddComponent<Receiver>();
    canvas = world.CreateObject("Canvas")->AddComponent<Canvas>();
  }

  // A widget object with a fixed-size rectangle centred at an anchor of its parent.
  GameObject* MakeWidget(const std::string& name, Transform* parent, Vector2 anchor,
                         Vector2 position, Vector2 size) {
    GameObject* go = world.CreateObject(name, parent ? parent : canvas->transform());
    go->AddComponent<UIRect>()->Place(anchor, position, size);
    return go;
  }
  Button* MakeButton(const std::string& name, Vector2 position, Vector2 size,
                     Transform* parent = nullptr) {
    GameObject* go = MakeWidget(name, parent, {0, 0}, position, size);
    auto* b = go->AddComponent<Button>();
    b->onClick.push_back(UICall{receiverObject, "Hit"});
    return b;
  }

  // One frame with the pointer at p [px, origin bottom-left], pressed or released on it.
  void Step() { world.Step(1.0f / 60); }
  // A widget takes a press only once it has been on screen for two frames and the arming
  // delay: the player cannot aim at what was not drawn yet. Presses come after that.
  void Settle() {
    const double until = world.time().unscaledTime + UISystem::kPressArmDelay + 1.0 / 60;
    do Step();
    while (world.time().unscaledTime < until);
    Step();
  }
  void Press(Vector2 p) {
    Settle();
    Input::Get().SetPointer(p);
    Input::Get().SetMouseButton(0, true);
    Step();
  }
  void Release(Vector2 p) {
    Input::Get().SetPointer(p);
    Input::Get().SetMouseButton(0, false);
    Step();
  }
  void Tap(Vector2 p) {
    Press(p);
    Release(p);
  }

  World world;
  GameObject* receiverObject = nullptr;
  Receiver* receiver = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace sw::uitest
