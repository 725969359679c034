/*
 * Requests the menu scene once and does nothing else afterwards.
 */
#include "game/flow/LoadScene.h"

#include <string>

#include "engine/scene/SceneManager.h"

namespace sw::game {

void LoadScene::Start() {
  SceneManager::LoadScene(std::string(kMenuSceneName));
}

}  // namespace sw::game
