// What the jet's on-screen fire buttons (BulletUI, MissileUI, SalvoUI) share. Held down, one raises
// one of the jet's fire flags, let go it lowers it; without a jet it does nothing. Its label shows
// the rounds left in that launcher's magazine, or "RELOAD" while it refills, written only when it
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

}  // namespace sw::game
