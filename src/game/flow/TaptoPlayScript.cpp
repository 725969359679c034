/*
 * One handler, registered by name, that loads the main menu by its fixed build index, whichever
 * scene is active.
 */
#include "game/flow/TaptoPlayScript.h"

#include "engine/scene/SceneManager.h"
#include "game/flow/Scenes.h"

namespace sw::game {

void TaptoPlayScript::LoadMenuScene() {
  SceneManager::LoadScene(scenes::kMainMenu);
}

void TaptoPlayScript::Describe(TypeInfo<TaptoPlayScript>& t) {
  t.Method("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
}

}  // namespace sw::game
