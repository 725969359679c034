// How the character kit reaches the game's level controller and run state. The kit sits below
// the game, so it finds the controller by its registered type name ("LevelManager") and uses
// its described members ("Objectives", "OnLevelCheck"); the run status ("Loose") and destroyed
// objectives go through handlers that the game installs when it registers its types.
#pragma once

#include "engine/core/Component.h"

namespace sw::kits {

class LevelLink {
 public:
  static constexpr const char* kTypeName = "LevelManager";
  static constexpr const char* kObjectName = "GameController";

  // The level controller on the object named "GameController"; null without one.
  static Component* OnGameController(World& world);
  // The scene's level controller, wherever it sits.
  static Component* InScene(World& world);
  static bool OnLevelCheck(Component* levelManager);
  // Names why the mission is being lost ("HeroDown"), for the failed panel; false without a
  // controller that takes causes.
  static bool SetFailureCause(Component* levelManager, const char* cause);
  static int Objectives(const Component* levelManager);  // -1 without a controller

  using StatusHandler = void (*)(const char* status);
  static void SetRunStatusHandler(StatusHandler handler);
  // Hands the status to the game; logs once when no handler is installed.
  static void SetRunStatus(const char* status);

  // The game's one way to report a destroyed objective: counts it, lets the level decide,
  // takes its minimap marker off and destroys it destroyDelay seconds of game time later.
  using ObjectiveHandler = void (*)(GameObject& objective, float destroyDelay);
  static void SetObjectiveHandler(ObjectiveHandler handler);
  // Without a handler (the kit on its own) the object is only destroyed, and the log says so once;
  // a negative delay leaves the object alone (it is going already).
  static void ObjectiveDestroyed(GameObject& objective, float destroyDelay);
  // False from the moment a scene starts to unload until the next has loaded: objects going
  // then go with the scene, not in play. Worlds built in code are always playing.
  static bool ScenePlaying(World& world);
  // Call before a scene unloads (the kit's enemies do on waking) so that the world's scene loads
  // and unloads are heard.
  static void WatchScenes(World& world);
};

}  // namespace sw::kits
