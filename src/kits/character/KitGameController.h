// The character kit's game controller: what happens after the hero has died. With a player
// template it respawns a fresh hero at the spawn point after respawnDelay; without one it
// reloads the scene then.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw::kits {

class PlayerController;

class KitGameController : public Behaviour {
 public:
  Ref<GameObject> playerTemplate;  // the hero to respawn; none reloads the scene
  Ref<Transform> spawnPoint;       // where a respawned hero appears; the dead one's place if unset
  float respawnDelay = 4;          // [s] of game time after the death

  int respawns() const { return respawns_; }
  int reloads() const { return reloads_; }
  GameObject* lastSpawned() const { return lastSpawned_.get(); }

  // Called by a hero's controller when it dies.
  void PlayerDied(PlayerController& player);

  static void Describe(TypeInfo<KitGameController>& t);

 private:
  Routine Respawn(Ref<GameObject> dead, Vector3 where, Quaternion facing);
  int respawns_ = 0, reloads_ = 0;
  Ref<GameObject> lastSpawned_;
};

}  // namespace sw::kits
