// What the character kit needs of the level it plays in. The kit sits below the game, so the
// game implements this and installs it once (with its types); a kit on its own has none, and
// then a hero's death changes nothing but the hero and a destroyed objective only goes.
#pragma once

#include "engine/core/Component.h"

namespace sw::kits {

class LevelHost {
 public:
  virtual ~LevelHost() = default;
  // The level controller of the world (on the object named "GameController"); null without one.
  virtual Component* Controller(World& world) = 0;
  // The hero is down: the run is lost, for that reason, and the level decides what follows.
  // controller is what Controller() gave (it may be gone: null).
  virtual void HeroDown(Component* controller) = 0;
  // Counts a destroyed objective, lets the level decide, takes its minimap marker off and
  // destroys it destroyDelay seconds of game time later; a negative delay leaves the object
  // alone (it is going already).
  virtual void ObjectiveDestroyed(GameObject& objective, float destroyDelay) = 0;

  // null: none. Not owned.
  static void Install(LevelHost* host);
  static LevelHost* Installed();
};

}  // namespace sw::kits
