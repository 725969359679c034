// Scene wiring for panels that no code opens (pause, leave-mission dialog): a button's onClick
// calls Apply, which shows and hides the listed objects.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace sw::game {

class PanelToggle : public Behaviour {
 public:
  std::vector<Ref<GameObject>> show;
  std::vector<Ref<GameObject>> hide;

  void Apply();
  static void Describe(TypeInfo<PanelToggle>& t);
};

}  // namespace sw::game
