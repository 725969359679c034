// A small line on the menu when the saved progress had a problem this run (it could not be
// saved, it was damaged, a value could not be read); hidden when all is well. The store has
// already said it on stderr and in the debug log.
#pragma once

#include "engine/core/Component.h"

namespace sw {
class Text;
}

namespace sw::game {

class StoreNotice : public Behaviour {
 public:
  Ref<Text> label;  // shows the store's notice; on this object when not set

  void Start() override;

  static void Describe(TypeInfo<StoreNotice>& t);
};

}  // namespace sw::game
