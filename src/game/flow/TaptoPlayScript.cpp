#include "game/flow/TaptoPlayScript.h"

#include "engine/scene/SceneManager.h"

namespace sw::game {

void TaptoPlayScript::LoadMenuScene() {
  SceneManager::LoadScene(1);
}

void TaptoPlayScript::Describe(TypeInfo<TaptoPlayScript>& t) {
  t.Method("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
}

}  // namespace sw::game
