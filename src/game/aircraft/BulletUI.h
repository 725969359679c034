// The gun's on-screen fire button: held down, the jet's gun fires. Needs `player` set in the
// scene. The object needs a widget that takes the pointer (an Image).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/aircraft/AmmoLabel.h"

namespace sw {
class Text;
}

namespace sw::game {

class BulletUI : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> player;  // the jet
  Ref<Text> ammoText;      // rounds left in the launcher's magazine, "RELOAD" while it reloads

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void Update() override;
  static void Describe(TypeInfo<BulletUI>& t);

 private:
  AmmoLabel label_;
};

}  // namespace sw::game
