/*
 * Reports each unset reference once at start, in the log, and passes the GUI pass on to the touch
 * controller only while one is set.
 */
#include "game/flow/GlobalGameState.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "kits/touch/TouchController.h"

namespace sw::game {

void GlobalGameState::Start() {
  if (!ctrl) Log::Error("Touch controller not assigned!");
  if (!cam) Log::Error("Camera not assigned!");
}

void GlobalGameState::OnGUI() {
  if (ctrl) ctrl->DrawControls();
}

void GlobalGameState::Describe(TypeInfo<GlobalGameState>& t) {
  t.Field("cam", &GlobalGameState::cam).Field("ctrl", &GlobalGameState::ctrl);
}

}  // namespace sw::game
