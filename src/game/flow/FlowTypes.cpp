/*
 * Enters the flow components in the shared TypeRegistry, each under a string equal to its class
 * name and with Behaviour as its base. The string and the class identifier are separate, so
 * renaming a class in C++ leaves its registered name as it was until the literal is changed too. A
 * new flow component needs its header included above and its own line in the function below.
 */
#include "game/flow/FlowTypes.h"

#include "engine/core/Component.h"
#include "game/flow/ButtonSounds.h"
#include "game/flow/DemoSwitcher.h"
#include "game/flow/ExitDialog.h"
#include "game/flow/GlobalGameState.h"
#include "game/flow/GuiScale.h"
#include "game/flow/HideMouse.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSelect.h"
#include "game/flow/LoadScene.h"
#include "game/flow/MainMenu.h"
#include "game/flow/MyAddScript.h"
#include "game/flow/PanelToggle.h"
#include "game/flow/PauseKey.h"
#include "game/flow/PrivacyPolicy.h"
#include "game/flow/RatingDialog.h"
#include "game/flow/SettingsPanel.h"
#include "game/flow/StoreNotice.h"
#include "game/flow/TaptoPlayScript.h"

namespace sw::game {

// GameManager and GameSettings have no line here because they are plain classes without a
// Behaviour base, reached through static functions instead of being placed on an object.
void RegisterFlowTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // The level scene.
  r.Register<LevelManager, Behaviour>("LevelManager");
  r.Register<PanelToggle, Behaviour>("PanelToggle");
  r.Register<ButtonSounds, Behaviour>("ButtonSounds");
  r.Register<PauseKey, Behaviour>("PauseKey");
  // The start screen, the menus and the selection screen.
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
  r.Register<StoreNotice, Behaviour>("StoreNotice");
  // The tutorial and the screen utilities.
  r.Register<GlobalGameState, Behaviour>("GlobalGameState");
  r.Register<GuiScale, Behaviour>("GuiScale");
  r.Register<DemoSwitcher, Behaviour>("DemoSwitcher");
}

}  // namespace sw::game
