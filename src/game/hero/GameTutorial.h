// Steps the player through the tutorial mission's messages. Each message waits for its action
// (a button press, a place reached, an enemy down: see TutorialStep), which calls
// ShowInstruction with the message's number; three seconds later the next one shows.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class GameTutorial : public Behaviour {
 public:
  static constexpr float kNextDelay = 3;  // [s] of game time between messages

  std::vector<Ref<GameObject>> Instruction;  // the message panels, in order
  Ref<GameObject> MsgPanel;                  // the frame behind a message

  bool waiting() const { return nextMsg; }
  int awaited() const { return x; }

  // The action of message count (1-based) is done; any other number is ignored.
  void ShowInstruction(int count);

  void Start() override;
  static void Describe(TypeInfo<GameTutorial>& t);

 private:
  Routine ShowNext(int count);
  void SetShown(size_t message, bool on);

  bool nextMsg = false;  // a message waits for its action
  int x = 0;             // number of the message whose action is awaited, 1-based
};

}  // namespace sw::game
