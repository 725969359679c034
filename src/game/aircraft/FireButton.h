// An on-screen fire button of the jet (BulletUI, MissileUI): held down, it raises one of the
// jet's fire flags, let go it lowers it. Its label shows the rounds left in that launcher's
// magazine, or "RELOAD" while it refills, written only when it changes. The object needs a
// widget that takes the pointer (an Image).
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
  Ref<GameObject> player;  // the jet
  Ref<Text> ammoText;      // the rounds left; none: no label

  void Update() override;
  static void Describe(TypeInfo<FireButton>& t);

 protected:
  // The jet's flight component; none once the jet is lost.
  PlayerControl* jet() const;
  virtual const WeaponLauncher* launcher(const PlayerControl& jet) const = 0;

 private:
  int shown_ = -2;  // rounds on the label; -1 "RELOAD"
};

}  // namespace sw::game
