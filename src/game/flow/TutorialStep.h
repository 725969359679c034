// One action of the tutorial: when it happens, the tutorial hears that message count is done
// (it ignores the call unless that message is the one waiting). The action is any of: the
// named button pressed, the hero inside this object's trigger, the target enemy down.
// Repeated while it holds, so an action done before its message shows still counts then.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sw::game {

class GameTutorial;

class TutorialStep : public Behaviour {
 public:
  Ref<GameTutorial> tutorial;
  int count = 1;           // the message this action completes, 1-based
  std::string button;      // a named input button ("Jump", "Punch"); empty: none
  Ref<GameObject> target;  // an enemy whose fall completes it; none: not this kind

  void Update() override;
  void OnTriggerStay(Collider& other) override;
  static void Describe(TypeInfo<TutorialStep>& t);

 private:
  bool hadTarget_ = false;
};

}  // namespace sw::game
