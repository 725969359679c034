/*
 * Enters the menu components in the shared TypeRegistry, each under its class name and together
 * with its base class. Component and Behaviour go in first, ahead of the types that build on them.
 */
#include "game/flow/MenuTypes.h"

#include "engine/core/Component.h"
#include "game/flow/ExitDialog.h"
#include "game/flow/HideMouse.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/LoadScene.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MyAddScript.h"
#include "game/flow/PrivacyPolicy.h"
#include "game/flow/RatingDialog.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/TaptoPlayScript.h"

namespace sw::game {

void RegisterMenuTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Component>("Component");
  r.Register<Behaviour, Component>("Behaviour");
  // From here on each entry names Behaviour as its direct base; a new menu component gets its own
  // line here.
  r.Register<MainMenu, Behaviour>("MainMenu");
  r.Register<ExitDialog, Behaviour>("ExitDialog");
  r.Register<RatingDialog, Behaviour>("RatingDialog");
  r.Register<LevelSelect, Behaviour>("LevelSelect");
  r.Register<PrivacyPolicy, Behaviour>("PrivacyPolicy");
  r.Register<TaptoPlayScript, Behaviour>("TaptoPlayScript");
  r.Register<LoadScene, Behaviour>("LoadScene");
  r.Register<HideMouse, Behaviour>("HideMouse");
  r.Register<MyAddScript, Behaviour>("MyAddScript");
  r.Register<SettingsPanel, Behaviour>("SettingsPanel");
}

}  // namespace sw::game
