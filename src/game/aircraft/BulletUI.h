// The gun's on-screen fire button: held down, the jet's gun fires. Needs `player` set in the
// scene. The object needs a widget that takes the pointer (an Image).
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace sw::game {

class BulletUI : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> player;  // the jet

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  static void Describe(TypeInfo<BulletUI>& t);
};

}  // namespace sw::game
