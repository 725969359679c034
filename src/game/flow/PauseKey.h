// The back key during a mission (Escape on the desktop, the back button on a phone): it opens
// the pause panel as the pause button does, and pressed again it closes the panel and the game
// goes on. A dialog opened from the pause panel (leave mission, settings) is closed first, one
// per press. While the briefing, a result panel or a full-screen ad is up it does nothing:
// those have buttons of their own.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class LevelManager;

class PauseKey : public Behaviour {
 public:
  Ref<LevelManager> level;
  Ref<GameObject> pausePanel;
  std::vector<Ref<GameObject>> closeFirst;  // dialogs over the pause panel
  std::vector<Ref<GameObject>> blockers;    // panels during which the key does nothing

  void Update() override;
  static void Describe(TypeInfo<PauseKey>& t);
};

}  // namespace sw::game
