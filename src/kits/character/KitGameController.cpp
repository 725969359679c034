/*
 * Brings the game back after the hero's death: after respawnDelay it replaces the dead hero with a
 * copy of playerTemplate or, without a template, loads the active scene again.
 */
#include "kits/character/KitGameController.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "kits/character/PlayerController.h"

namespace sw::kits {

void KitGameController::PlayerDied(PlayerController& player) {
  const Transform* t = player.transform();
  StartCoroutine(Respawn(player.gameObject(), t->position(), t->rotation()));
}

// The arguments are held by value because the coroutine outlives the call that started it. The
// dead hero may be gone after the wait, hence the Ref and the place noted at the moment of death,
// which serves when there is no spawnPoint.
Routine KitGameController::Respawn(Ref<GameObject> dead, Vector3 where, Quaternion facing) {
  co_await WaitForSeconds(respawnDelay);
  if (playerTemplate) {
    if (spawnPoint) {
      where = spawnPoint->position();
      facing = spawnPoint->rotation();
    }
    if (dead) world().Destroy(dead.get());
    lastSpawned_ = world().Instantiate(*playerTemplate, where, facing);
    ++respawns_;
    co_return;
  }
  ++reloads_;
  SceneManager& scenes = world().Get<SceneManager>();
  const Scene& active = scenes.active();
  // A scene with a negative build index is loaded by its path instead.
  if (active.buildIndex >= 0)
    scenes.Load(active.buildIndex);
  else if (!active.path.empty())
    scenes.Load(active.path);
}

void KitGameController::Describe(TypeInfo<KitGameController>& t) {
  t.Field("playerTemplate", &KitGameController::playerTemplate)
      .Field("spawnPoint", &KitGameController::spawnPoint)
      .Field("respawnDelay", &KitGameController::respawnDelay);
}

}  // namespace sw::kits
