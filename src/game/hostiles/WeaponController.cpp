/*
 * Fires one launcher out of a list by index and steps the current index round that list; an index
 * outside the list or an empty slot fires nothing.
 */
#include "game/hostiles/WeaponController.h"

#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

void WeaponController::LaunchWeapon(int index) {
  CurrentWeapon = index;
  if (index < 0 || index >= static_cast<int>(WeaponLists.size())) return;
  if (WeaponLauncher* w = WeaponLists[static_cast<size_t>(index)].get()) w->Shoot();
}

void WeaponController::SwitchWeapon() {
  ++CurrentWeapon;
  if (CurrentWeapon >= static_cast<int>(WeaponLists.size())) CurrentWeapon = 0;
}

void WeaponController::Describe(TypeInfo<WeaponController>& t) {
  // The typed pointer picks the overload without arguments, as the bare name would be ambiguous.
  void (WeaponController::*launch)() = &WeaponController::LaunchWeapon;
  t.Field("WeaponLists", &WeaponController::WeaponLists)
      .Field("CurrentWeapon", &WeaponController::CurrentWeapon)
      .Method("LaunchWeapon", launch)
      .Method("SwitchWeapon", &WeaponController::SwitchWeapon);
}

}  // namespace sw::game
