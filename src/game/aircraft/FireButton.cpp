/*
 * Links a held pointer to one weapon of the jet and keeps that weapon's round count on a label.
 * The weapon given at construction picks both the flag pair in Hold and the launcher that Update
 * reads. The jet is looked up anew on each call, so the button goes quiet once there is none.
 */
#include "game/aircraft/FireButton.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

PlayerControl* FireButton::jet() const {
  GameObject* p = player.get();
  return p ? p->GetComponent<PlayerControl>() : nullptr;
}

void FireButton::Hold(PlayerControl& pc, bool held) const {
  switch (weapon_) {
    case Weapon::Gun:
      held ? pc.EnableShootBullet() : pc.DisableShootBullet();
      break;
    case Weapon::Missile:
      held ? pc.EnableShootMissile() : pc.DisableShootMissile();
      break;
    case Weapon::Salvo:
      held ? pc.EnableShootSalvo() : pc.DisableShootSalvo();
      break;
  }
}

const WeaponLauncher* FireButton::launcher(const PlayerControl& pc) const {
  switch (weapon_) {
    case Weapon::Gun:
      return pc.b_WeaponLauncher.get();
    case Weapon::Missile:
      return pc.m_WeaponLauncher.get();
    case Weapon::Salvo:
      return pc.salvo_WeaponLauncher.get();
  }
  return nullptr;
}

void FireButton::OnPointerDown(const PointerEvent&) {
  if (PlayerControl* pc = jet()) Hold(*pc, true);
}

void FireButton::OnPointerUp(const PointerEvent&) {
  if (PlayerControl* pc = jet()) Hold(*pc, false);
}

void FireButton::Update() {
  Text* text = ammoText.get();
  const PlayerControl* pc = jet();
  const WeaponLauncher* l = pc ? launcher(*pc) : nullptr;
  if (!text || !l) return;
  // Endless ammo never shows as a reload; otherwise a refill maps to -1, which no round count
  // uses.
  const int now = l->Reloading && !l->InfinityAmmo ? -1 : l->Ammo;
  // shown_ starts at -2, so the first pass writes the label even for 0 rounds.
  if (now == shown_) return;
  shown_ = now;
  text->SetText(now < 0 ? std::string("RELOAD") : std::to_string(now));
}

void FireButton::Describe(TypeInfo<FireButton>& t) {
  t.Field("player", &FireButton::player).Field("ammoText", &FireButton::ammoText);
}

}  // namespace sw::game
