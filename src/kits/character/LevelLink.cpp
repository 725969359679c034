/*
 * Reaches a level controller known only by its registered type name, and holds two handler
 * pointers shared by all worlds. The lookups give back a plain Component, and the calls that take
 * one find its described members by name, so a null component or a missing member ends in -1 or
 * false. Status and objective reports go to the installed handler, or else to a fallback that logs
 * once. A small world subsystem remembers whether a scene is playing.
 */
#include "kits/character/LevelLink.h"

#include "engine/core/World.h"

namespace sw::kits {

namespace {
LevelLink::StatusHandler gStatusHandler = nullptr;
LevelLink::ObjectiveHandler gObjectiveHandler = nullptr;

const TypeRecord* LevelType() {
  return TypeRegistry::Get().Find(LevelLink::kTypeName);
}

const int* ObjectivesField(const Component* lm) {
  if (!lm || !lm->type()) return nullptr;
  const FieldInfo* f = lm->type()->fields.FindField("Objectives");
  // The kind is checked before the cast, since the pointer is read as an int.
  if (!f || f->type->kind != FieldKind::Int) return nullptr;
  return static_cast<const int*>(f->Ptr(static_cast<const void*>(lm)));
}
}  // namespace

Component* LevelLink::OnGameController(World& world) {
  const TypeRecord* type = LevelType();
  GameObject* go = world.Find(kObjectName);
  return type && go ? go->GetComponent(*type) : nullptr;
}

Component* LevelLink::InScene(World& world) {
  const TypeRecord* type = LevelType();
  return type ? world.FindObjectOfType(*type) : nullptr;
}

int LevelLink::Objectives(const Component* lm) {
  const int* objectives = ObjectivesField(lm);
  return objectives ? *objectives : -1;
}

bool LevelLink::OnLevelCheck(Component* lm) {
  const MethodInfo* m = lm && lm->type() ? lm->type()->FindMethod("OnLevelCheck") : nullptr;
  // False can mean a missing method or an invoke that returned false; callers cannot tell which.
  return m && m->invoke(*m, static_cast<void*>(lm), Arg{});
}

bool LevelLink::SetFailureCause(Component* lm, const char* cause) {
  const MethodInfo* m = lm && lm->type() ? lm->type()->FindMethod("SetFailureCause") : nullptr;
  return m && m->invoke(*m, static_cast<void*>(lm), Arg{std::string(cause)});
}

void LevelLink::SetRunStatusHandler(StatusHandler handler) {
  gStatusHandler = handler;
}

void LevelLink::SetRunStatus(const char* status) {
  if (gStatusHandler) {
    gStatusHandler(status);
    return;
  }
  // One flag serves every status, so only the first unhandled one is named in the log.
  static bool warned = false;
  if (!warned) Log::Warning(std::string("Character kit: no run status handler for ") + status);
  warned = true;
}

void LevelLink::SetObjectiveHandler(ObjectiveHandler handler) {
  gObjectiveHandler = handler;
}

void LevelLink::ObjectiveDestroyed(GameObject& objective, float destroyDelay) {
  if (gObjectiveHandler) {
    gObjectiveHandler(objective, destroyDelay);
    return;
  }
  static bool warned = false;
  if (!warned)
    Log::Warning("Character kit: no objective handler; " + objective.name() + " only goes");
  warned = true;
  // A delay of zero still destroys the object.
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
  // A world without a SceneWatch counts as not playing, so WatchScenes has to come first.
  const SceneWatch* w = world.FindSubsystem<SceneWatch>();
  return w && w->playing;
}

}  // namespace sw::kits
