// The salvo's fire button: the pair launcher's two missiles, which find their own target.
#pragma once

#include "game/aircraft/FireButton.h"

namespace sw::game {

class SalvoUI : public FireButton {
 public:
  SalvoUI() : FireButton(Weapon::Salvo) {}
  static void Describe(TypeInfo<SalvoUI>&) {}
};

}  // namespace sw::game
