/*
 * Start launches a coroutine that waits out kDelay and then enables the EnemyAI on the same
 * object, if there is one.
 */
#include "game/damage/ActiveScripts.h"

#include "engine/core/World.h"
#include "kits/character/EnemyAI.h"

namespace sw::game {

void ActiveScripts::Start() {
  StartCoroutine(WakeAI());
}

Routine ActiveScripts::WakeAI() {
  co_await WaitForSeconds(kDelay);
  if (auto* ai = GetComponent<kits::EnemyAI>()) ai->SetEnabled(true);
}

}  // namespace sw::game
