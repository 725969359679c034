/*
 * Applies both cursor settings once, at start; nothing here sets them back.
 */
#include "game/flow/HideMouse.h"

#include "engine/base/Application.h"

namespace sw::game {

void HideMouse::Start() {
  ApplicationServices& app = Application::Services();
  app.SetCursorVisible(false);
  app.SetCursorLocked(true);
}

}  // namespace sw::game
