// One action of the tutorial: when it happens, the tutorial hears that message count is done
// (it ignores the call unless that message is the one waiting). The action is any of: the
// named button pressed, the hero inside this object's trigger, the target enemy down.
// Repeated while it holds, so an action done before its message shows still counts then.
// While its message is up it can show where to go (marker) and wake the enemy it is about.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sw::game {

class GameTutorial;

}  // namespace sw::game

namespace sw::kits {
class EnemyAI;
}

namespace sw::game {

class TutorialStep : public Behaviour {
 public:
  Ref<GameTutorial> tutorial;
  int count = 1;            // the message this action completes, 1-based
  std::string button;       // a named input button ("Jump", "Punch"); empty: none
  Ref<GameObject> target;   // an enemy whose fall completes it; none: not this kind
  Ref<GameObject> marker;   // shown only while this message waits for its action
  Ref<kits::EnemyAI> wake;  // switched on once this message shows or he is struck

  void Update() override;
  void OnTriggerStay(Collider& other) override;
  static void Describe(TypeInfo<TutorialStep>& t);

 private:
  bool hadTarget_ = false;
  bool woke_ = false;
};

}  // namespace sw::game
