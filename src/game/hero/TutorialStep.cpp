#include "game/hero/TutorialStep.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyScript.h"
#include "game/hero/GameTutorial.h"
#include "kits/character/EnemyAI.h"

namespace sw::game {

namespace {

bool Down(const GameObject& enemy) {
  if (!enemy.activeInHierarchy()) return true;
  if (const auto* ai = enemy.GetComponent<kits::EnemyAI>()) return ai->dead();
  if (const auto* soldier = enemy.GetComponent<EnemyScript>()) return soldier->health <= 0;
  return false;
}

}  // namespace

void TutorialStep::Update() {
  if (!tutorial) return;
  const bool awaited = tutorial->waiting() && tutorial->awaited() == count;
  if (GameObject* m = marker.get(); m && m->activeSelf() != awaited) m->SetActive(awaited);
  // A sleeper struck before his turn wakes at once: he fights back, and his fall counts.
  if (!woke_ && wake && (awaited || wake->currentHealth < wake->maxHealth)) {
    woke_ = true;
    wake->SetEnabled(true);
  }
  if (target) hadTarget_ = true;
  // The tutorial takes only the awaited message's action: the others need not be asked.
  if (!awaited) return;
  // A target gone from the scene was removed after its death.
  const bool done =
      (!button.empty() && Input::GetButtonDown(button)) || (target ? Down(*target) : hadTarget_);
  if (done) tutorial->ShowInstruction(count);
}

void TutorialStep::OnTriggerStay(Collider& other) {
  if (tutorial && other.transform()->root()->gameObject()->CompareTag("Player"))
    tutorial->ShowInstruction(count);
}

void TutorialStep::Describe(TypeInfo<TutorialStep>& t) {
  t.Field("tutorial", &TutorialStep::tutorial)
      .Field("count", &TutorialStep::count)
      .Field("button", &TutorialStep::button)
      .Field("target", &TutorialStep::target)
      .Field("marker", &TutorialStep::marker)
      .Field("wake", &TutorialStep::wake);
}

}  // namespace sw::game
