/*
 * Sorts what a thrown object touches into soldiers, which only get a hidden child switched on, and
 * kit enemies, which end the throw. The soldier path returns early, so the object keeps its
 * collider and flies on.
 */
#include "game/hero/ShurikenHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/hero/CloneUnder.h"

namespace sw::game {

void ShurikenHandler::OnTriggerEnter(Collider& other) {
  GameObject& hit = *other.gameObject();
  if (hit.name() == "PatrolBot") {
    Transform* t = other.transform();
    // Follows the first child three times and stops at the first missing one, so a shallower
    // hierarchy shows nothing.
    for (int level = 0; level < 3 && t; ++level) t = t->GetChild(0);
    if (t) t->gameObject()->SetActive(true);
    return;
  }
  if (!other.CompareTag("Enemy") || other.CompareTag("Player") || hit.name() == "AI_Sensor") return;
  if (Blast) {
    blastRef = CloneUnder(world(), *Blast, *transform());
    Transform* anchor = other.transform()->GetChild(1);
    if (blastRef && anchor) {
      blastRef->transform()->SetPosition(anchor->position());
      blastRef->transform()->SetParent(anchor, true);
    }
  }
  if (auto* audio = GetComponent<AudioSource>()) audio->Play();
  // With the box off, the object strikes nobody else through it during the kLinger second before
  // it is destroyed.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  world().Destroy(gameObject(), kLinger);
}

void ShurikenHandler::Describe(TypeInfo<ShurikenHandler>& t) {
  t.Field("Blast", &ShurikenHandler::Blast);
}

}  // namespace sw::game
