// The count on a fire button: the rounds left in its launcher's magazine, or "RELOAD" while the
// magazine refills. Written only when it changes.
#pragma once

#include "engine/core/Object.h"

namespace sw {
class Text;
}

namespace sw::game {

class WeaponLauncher;

class AmmoLabel {
 public:
  void Show(Text* text, const WeaponLauncher* launcher);

 private:
  int shown_ = -2;  // rounds on the label; -1 "RELOAD"
};

}  // namespace sw::game
