/*
 * Chooses between the count and the reload word, and touches the text only on a change.
 */
#include "game/aircraft/AmmoLabel.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

void AmmoLabel::Show(Text* text, const WeaponLauncher* launcher) {
  if (!text || !launcher) return;
  // With InfinityAmmo set, the count stays up even during a reload.
  const int now = launcher->Reloading && !launcher->InfinityAmmo ? -1 : launcher->Ammo;
  if (now == shown_) return;
  shown_ = now;
  text->SetText(now < 0 ? std::string("RELOAD") : std::to_string(now));
}

}  // namespace sw::game
