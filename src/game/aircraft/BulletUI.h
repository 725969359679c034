// The gun's fire button. Needs `player` set in the scene.
#pragma once

#include "game/aircraft/FireButton.h"

namespace sw::game {

class BulletUI : public FireButton {
 public:
  BulletUI() : FireButton(Weapon::Gun) {}
  static void Describe(TypeInfo<BulletUI>&) {}
};

}  // namespace sw::game
