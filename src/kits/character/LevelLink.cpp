/*
 * Forwards the kit's level calls to the one installed host; without it, a hero's death or a
 * destroyed objective logs one warning per kind, and a subsystem in each watched world tracks
 * whether its scene is being unloaded.
 */
#include "kits/character/LevelLink.h"

#include "engine/core/World.h"

namespace sw::kits {

namespace {
LevelHost* gHost = nullptr;

void WarnOnce(bool& warned, const std::string& what) {
  if (!warned) Log::Warning("Character kit: no level host; " + what);
  warned = true;
}
}  // namespace

void LevelHost::Install(LevelHost* host) {
  gHost = host;
}

LevelHost* LevelHost::Installed() {
  return gHost;
}

Component* LevelLink::Controller(World& world) {
  return gHost ? gHost->Controller(world) : nullptr;
}

void LevelLink::HeroDown(Component* controller) {
  if (gHost) return gHost->HeroDown(controller);
  static bool warned = false;
  WarnOnce(warned, "the hero's death decides nothing");
}

void LevelLink::ObjectiveDestroyed(GameObject& objective, float destroyDelay) {
  if (gHost) return gHost->ObjectiveDestroyed(objective, destroyDelay);
  // Shared by all objectives, so the log names only the first.
  static bool warned = false;
  WarnOnce(warned, objective.name() + " only goes");
  if (destroyDelay >= 0) objective.world().Destroy(&objective, destroyDelay);
}

namespace {
// Hears the world's scene loads and unloads.
class SceneWatch final : public Subsystem {
 public:
  explicit SceneWatch(World&) {}
  void SceneLoaded() override { playing = true; }
  void SceneUnloading() override { playing = false; }
  bool playing = true;  // a world built in code never loads a scene
};
}  // namespace

void LevelLink::WatchScenes(World& world) {
  world.Get<SceneWatch>();
}

bool LevelLink::ScenePlaying(World& world) {
  const SceneWatch* w = world.FindSubsystem<SceneWatch>();
  // Also false when WatchScenes was never called for this world: FindSubsystem is only a lookup
  // here, and a null result counts as not playing.
  return w && w->playing;
}

}  // namespace sw::kits
