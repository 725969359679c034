#include "game/flow/FlowTypes.h"

#include "engine/core/Component.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/ObjectiveTarget.h"
#include "game/flow/PanelToggle.h"
#include "game/flow/PauseKey.h"
#include "game/hero/HeroTypes.h"
#include "kits/minimap/MinimapTypes.h"

namespace sw::game {

void RegisterFlowTypes() {
  RegisterHeroTypes();
  kits::RegisterMinimapTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<LevelManager, Behaviour>("LevelManager");
  r.Register<LevelSelect, Behaviour>("LevelSelect");
  r.Register<ObjectiveTarget, Behaviour>("ObjectiveTarget");
  r.Register<PanelToggle, Behaviour>("PanelToggle");
  r.Register<PauseKey, Behaviour>("PauseKey");
}

}  // namespace sw::game
