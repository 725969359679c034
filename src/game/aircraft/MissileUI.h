// The missiles' on-screen fire button: held down, the jet's missile launcher fires. Without a
// `player` (the jet already lost) it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "game/aircraft/AmmoLabel.h"

namespace sw {
class Text;
}

namespace sw::game {

class MissileUI : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> player;  // the jet
  Ref<Text> ammoText;      // rounds left in the launcher's magazine, "RELOAD" while it reloads

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void Update() override;
  static void Describe(TypeInfo<MissileUI>& t);

 private:
  AmmoLabel label_;
};

}  // namespace sw::game
