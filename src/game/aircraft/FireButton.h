// The jet's on-screen fire buttons (BulletUI, MissileUI, SalvoUI). Held down, it raises one
// of the jet's fire flags, let go it lowers it; without a jet it does nothing. Its label shows the
// rounds left in that launcher's magazine, or "RELOAD" while it refills, written only when it
// changes. The object needs a widget that takes the pointer (an Image).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace sw {
class Text;
}

namespace sw::game {

class PlayerControl;
class WeaponLauncher;

class FireButton : public Behaviour, public PointerHandler {
 public:
  enum class Weapon { Gun, Missile, Salvo };  // which fire flag and launcher it serves

  Ref<GameObject> player;  // the jet
  Ref<Text> ammoText;      // the rounds left; none: no label

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void Update() override;
  static void Describe(TypeInfo<FireButton>& t);

 protected:
  explicit FireButton(Weapon weapon) : weapon_(weapon) {}

 private:
  // The jet's flight component; none once the jet is lost.
  PlayerControl* jet() const;
  // Raises (held) or lowers this button's fire flag on the jet.
  void Hold(PlayerControl& jet, bool held) const;
  const WeaponLauncher* launcher(const PlayerControl& jet) const;

  Weapon weapon_;
  int shown_ = -2;  // rounds on the label; -1 "RELOAD"
};

// The gun's fire button. Needs `player` set in the scene.
class BulletUI : public FireButton {
 public:
  BulletUI() : FireButton(Weapon::Gun) {}
  static void Describe(TypeInfo<BulletUI>&) {}
};

// The homing missile's fire button. Without a `player` (the jet already lost) it does nothing.
class MissileUI : public FireButton {
 public:
  MissileUI() : FireButton(Weapon::Missile) {}
  static void Describe(TypeInfo<MissileUI>&) {}
};

// The salvo's fire button: the pair launcher's two missiles, which find their own target.
class SalvoUI : public FireButton {
 public:
  SalvoUI() : FireButton(Weapon::Salvo) {}
  static void Describe(TypeInfo<SalvoUI>&) {}
};

}  // namespace sw::game
