/*
 * Shows one message at a time: ShowInstruction accepts only the number in x while nextMsg is set,
 * hides that message and starts ShowNext, which opens the following one. During the delay nextMsg
 * is false, so repeated calls drop out.
 */
#include "game/hero/GameTutorial.h"

#include "engine/core/World.h"
#include "game/hero/DemageEnemy.h"

namespace sw::game {

void GameTutorial::SetShown(size_t message, bool on) {
  if (MsgPanel) MsgPanel->SetActive(on);
  if (message < Instruction.size() && Instruction[message]) Instruction[message]->SetActive(on);
}

void GameTutorial::Start() {
  SetShown(0, true);
  nextMsg = true;
  x = x + 1;
  // The hero's punches go through the kit's melee here, as in every mission.
  DemageEnemy::isPunch = true;
}

void GameTutorial::ShowInstruction(int count) {
  if (!nextMsg || x != count) return;
  x = count + 1;
  // ShowNext waits in game time, which would stand still at scale 0.
  Time::SetTimeScale(1);
  SetShown(size_t(count - 1), false);
  nextMsg = false;
  StartCoroutine(ShowNext(count));
}

Routine GameTutorial::ShowNext(int count) {
  co_await WaitForSeconds(kNextDelay);
  // After the last message nothing more is shown.
  if (count == int(Instruction.size())) co_return;
  // The count is 1-based and the index 0-based: after message 2, index 2 is message 3.
  SetShown(size_t(count), true);
  nextMsg = true;
}

void GameTutorial::Describe(TypeInfo<GameTutorial>& t) {
  t.Field("Instruction", &GameTutorial::Instruction)
      .Field("MsgPanel", &GameTutorial::MsgPanel)
      .Field("nextMsg", &GameTutorial::nextMsg)
      .Field("x", &GameTutorial::x)
      .Method("ShowInstruction", &GameTutorial::ShowInstruction);
}

}  // namespace sw::game
