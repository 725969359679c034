// How the character kit reaches the level it plays in: through the LevelHost the game installs,
// or, with none (the kit on its own), as little as the kit can do by itself, said once in the log.
// Also whether the world's scene is in play, for enemies that go with an unloading scene.
#pragma once

#include "engine/core/Component.h"
#include "kits/character/LevelHost.h"

namespace sw::kits {

class LevelLink {
 public:
  // The level controller; null without a host or a controller.
  static Component* Controller(World& world);
  // The hero is down (see LevelHost::HeroDown); nothing more without a host.
  static void HeroDown(Component* controller);
  // See LevelHost::ObjectiveDestroyed. Without a host the object is only destroyed.
  static void ObjectiveDestroyed(GameObject& objective, float destroyDelay);
  // False from the moment a scene starts to unload until the next has loaded: objects going
  // then go with the scene, not in play. Worlds built in code are always playing.
  static bool ScenePlaying(World& world);
  // Call before a scene unloads (the kit's enemies do on waking) so that the world's scene loads
  // and unloads are heard.
  static void WatchScenes(World& world);
};

}  // namespace sw::kits
