#include "game/hostiles/WeaponController.h"

#if __has_include("game/aircraft/WeaponLauncher.h")
#include "game/aircraft/WeaponLauncher.h"
#define SW_HAS_LAUNCHER 1
#endif

namespace sw::game {

void WeaponController::LaunchWeapon(int index) {
  CurrentWeapon = index;
  if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return;
#ifdef SW_HAS_LAUNCHER
  if (WeaponLauncher* w = WeaponLists[static_cast<size_t>(index)].get()) w->Shoot();
#endif
}

void WeaponController::SwitchWeapon() {
  ++CurrentWeapon;
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

void WeaponController::Describe(TypeInfo<WeaponController>& t) {
  void (WeaponController::*launch)() = &WeaponController::LaunchWeapon;
  t.Field("CurrentWeapon", &WeaponController::CurrentWeapon)
      .Method("LaunchWeapon", launch)
      .Method("SwitchWeapon", &WeaponController::SwitchWeapon);
}

}  // namespace sw::game
