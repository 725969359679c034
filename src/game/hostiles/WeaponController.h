// An enemy jet's weapons: the launchers it carries and the one in use. The pilot fires the
// launcher it picked at lock-on; the launcher rations its own shots, so calling every frame is
// fine. The scene may bind LaunchWeapon() and SwitchWeapon() to controls.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class WeaponLauncher;

class WeaponController : public Behaviour {
 public:
  std::vector<Ref<WeaponLauncher>> WeaponLists;
  int32_t CurrentWeapon = 0;

  // Fires launcher `index` (which becomes the current one) when the list holds it.
  void LaunchWeapon(int index);
  void LaunchWeapon() { LaunchWeapon(CurrentWeapon); }
  // The next launcher, back to the first after the last.
  void SwitchWeapon();

  static void Describe(TypeInfo<WeaponController>& t);
};

}  // namespace sw::game
