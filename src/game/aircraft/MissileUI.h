// The missiles' on-screen fire button: held down, the jet's missile launcher fires. Without a
// `player` (the jet already lost) it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace sw::game {

class MissileUI : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> player;  // the jet

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  static void Describe(TypeInfo<MissileUI>& t);
};

}  // namespace sw::game
